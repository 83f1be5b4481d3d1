#include "platform/text/code_pages.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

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
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state for each text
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

// Opening a descriptor costs far more than converting a file name, and names are converted
// by the thousand when a folder is listed: each thread keeps one per direction.
Converter& toUtf8() {
    thread_local Converter converter("UTF-8", gbkName);
    return converter;
}

// ASCII reads the same in GBK and in UTF-8.
bool isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Code point (U+0000..U+FFFF) -> GBK bytes: 0 when the character has no GBK form, a value
// below 0x100 for a one-byte form, else lead byte * 256 + trail byte. Made once from iconv's
// own tables, so that converting the thousands of names of a large lesson folder costs a
// lookup per character instead of a trip through iconv.
const std::vector<std::uint16_t>& gbkForms() {
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> forms(0x10000, 0);
        Converter& converter = toUtf8();
        auto learn = [&](const std::string& gbk, std::uint16_t form) {
            std::string utf8;
            const char* in = gbk.data();
            std::size_t left = gbk.size();
            if (converter.convert(in, left, utf8) != Converter::Stop::done) return;
            const std::u32string cps = decodeUtf8(utf8);
            if (cps.size() == 1 && cps[0] < 0x10000 && forms[cps[0]] == 0) forms[cps[0]] = form;
        };
        for (int single = 0x80; single <= 0xFF; ++single) learn(std::string(1, static_cast<char>(single)), single);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F) continue;
                learn(std::string{static_cast<char>(lead), static_cast<char>(trail)},
                      static_cast<std::uint16_t>(lead << 8 | trail));
            }
        }
        return forms;
    }();
    return table;
}

// Decodes the code point at `i` and moves `i` past it; a malformed sequence (stray or missing
// continuation bytes, overlong forms, surrogates, values past U+10FFFF) gives U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return replacementCharacter;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return replacementCharacter;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return replacementCharacter;
        }
        cp = cp << 6 | (next & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return replacementCharacter;
    return cp;
}

// Nearly every character of a Chinese name takes three bytes: those that form a valid
// sequence (U+0800..U+FFFF, no surrogate) are decoded here without nextCodePoint's cases,
// moving `i` past them; nullopt leaves `i` for nextCodePoint.
std::optional<char32_t> threeByteCodePoint(std::string_view text, std::size_t& i) {
    if (i + 3 > text.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto second = static_cast<unsigned char>(text[i + 1]);
    const auto third = static_cast<unsigned char>(text[i + 2]);
    if ((lead & 0xF0) != 0xE0 || (second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) return std::nullopt;
    const char32_t cp = (lead & 0x0Fu) << 12 | (second & 0x3Fu) << 6 | (third & 0x3Fu);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += 3;
    return cp;
}

}  // namespace

std::string gbkToUtf8(const Text& gbk) {
    if (isAscii(gbk)) return gbk;
    Converter& converter = toUtf8();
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
    Text out;
    if (!appendGbkForm(utf8, out)) return std::nullopt;
    return out;
}

bool appendGbkForm(std::string_view utf8, Text& out) {
    if (isAscii(utf8)) {
        out += utf8;
        return true;
    }
    // Held in a local: a byte written through `end` may alias anything, so the vector's
    // own pointer would be read again for every character.
    const std::uint16_t* const forms = gbkForms().data();
    const std::size_t before = out.size();
    // A character never takes more bytes in GBK than in UTF-8: room for all of them is
    // made once, and written through a pointer rather than appended byte by byte.
    out.resize(before + utf8.size());
    char* const start = out.data() + before;
    char* end = start;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<char32_t> common = threeByteCodePoint(utf8, i);
        const char32_t cp = common ? *common : nextCodePoint(utf8, i);
        if (cp < 0x80) {
            *end++ = static_cast<char>(cp);
            continue;
        }
        // Invalid UTF-8 reads as U+FFFD, which has no GBK form either.
        const std::uint16_t form = cp < 0x10000 ? forms[cp] : 0;
        if (form == 0) {
            out.resize(before);
            return false;
        }
        if (form >= 0x100) *end++ = static_cast<char>(form >> 8);
        *end++ = static_cast<char>(form & 0xFF);
    }
    out.resize(before + static_cast<std::size_t>(end - start));
    return true;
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
