#include "platform/text/code_pages.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "platform/text/utf8_decode.h"

namespace velnor {
namespace {

// glibc's name for code page 936 (CP936 is an alias of it there).
constexpr const char* gbkName = "GBK";

// One conversion descriptor, closed on scope exit.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            // Only a C library without these tables gets here; nothing sensible can go on.
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    enum class Stop { done, invalid, incomplete };

    // Converts as much of [in, in+inLeft) as it can, appending to `out`; advances `in`.
    Stop convert(const char*& in, std::size_t& inLeft, std::string& out) {
        while (inLeft > 0) {
            char buffer[4096];
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            char* inPtr = const_cast<char*>(in);
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            in = inPtr;
            out.append(buffer, outPtr);
            if (result != static_cast<std::size_t>(-1)) continue;
            if (error == E2BIG) continue;
            return error == EINVAL ? Stop::incomplete : Stop::invalid;
        }
        return Stop::done;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::string gbkToUtf8(const Text& gbk) {
    Converter converter("UTF-8", gbkName);
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    const char* in = gbk.data();
    std::size_t left = gbk.size();
    while (converter.convert(in, left, out) != Converter::Stop::done) {
        // One replacement per byte that starts no valid character; the next byte may
        // start one (e.g. ASCII after a stray lead byte).
        out += "\xEF\xBF\xBD";
        ++in;
        --left;
    }
    return out;
}

std::optional<Text> utf8ToGbk(std::string_view utf8) {
    Converter converter(gbkName, "UTF-8");
    Text out;
    out.reserve(utf8.size());
    const char* in = utf8.data();
    std::size_t left = utf8.size();
    if (converter.convert(in, left, out) != Converter::Stop::done) return std::nullopt;
    return out;
}

ByteSet utf8ToUtf16le(const ByteSet& utf8) {
    std::u32string codePoints =
        decodeUtf8(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
    ByteSet out;
    out.reserve(codePoints.size() * 2);
    std::size_t first = (!codePoints.empty() && codePoints.front() == U'\uFEFF') ? 1 : 0;
    auto putUnit = [&out](char32_t unit) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
    };
    for (std::size_t i = first; i < codePoints.size(); ++i) {
        const char32_t cp = codePoints[i];
        if (cp < 0x10000) {
            putUnit(cp);
        } else {
            putUnit(0xD800 + ((cp - 0x10000) >> 10));
            putUnit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

Text utf16leToGbkUntilUnmappable(const ByteSet& utf16le) {
    std::size_t usable = utf16le.size() & ~static_cast<std::size_t>(1);
    for (std::size_t i = 0; i < usable; i += 2) {
        if (utf16le[i] == 0 && utf16le[i + 1] == 0) {
            usable = i;
            break;
        }
    }
    Converter converter(gbkName, "UTF-16LE");
    Text out;
    const char* in = reinterpret_cast<const char*>(utf16le.data());
    std::size_t left = usable;
    converter.convert(in, left, out);  // stops at the first character without a GBK form
    return out;
}

}  // namespace velnor
