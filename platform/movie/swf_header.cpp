#include "platform/movie/swf_header.h"

#include <algorithm>
#include <fstream>
#include <span>

#include "platform/movie/swf_decompress.h"

namespace velnor {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint16_t kTagEnd = 0;
constexpr std::uint16_t kTagShowFrame = 1;
constexpr std::uint16_t kTagDoAction = 12;
constexpr std::uint16_t kTagFileAttributes = 69;
constexpr std::uint32_t kFileAttributeActionScript3 = 0x08;

constexpr std::uint8_t kActionEnd = 0x00;
constexpr std::uint8_t kActionStop = 0x07;
constexpr std::uint8_t kActionDefineFunction2 = 0x8E;
constexpr std::uint8_t kActionDefineFunction = 0x9B;

std::uint16_t u16At(Bytes b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
std::uint32_t u32At(Bytes b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Reads the stage RECT at the start of the body: a 5-bit field size, then four
// signed fields (xmin, xmax, ymin, ymax) in twips. Returns the bytes it occupies.
std::optional<std::size_t> readStageRect(Bytes body, Rect& stage) {
    if (body.empty()) return std::nullopt;
    const unsigned nbits = body[0] >> 3;
    const std::size_t totalBits = 5 + 4 * std::size_t{nbits};
    const std::size_t byteCount = (totalBits + 7) / 8;
    if (body.size() < byteCount) return std::nullopt;
    std::size_t bitPos = 5;
    auto readSigned = [&]() -> std::int64_t {
        std::uint64_t v = 0;
        for (unsigned i = 0; i < nbits; ++i, ++bitPos) {
            const int bit = (body[bitPos / 8] >> (7 - bitPos % 8)) & 1;
            v = (v << 1) | static_cast<std::uint64_t>(bit);
        }
        if (nbits > 0 && (v >> (nbits - 1)) & 1) v |= ~std::uint64_t{0} << nbits;  // sign-extend
        return static_cast<std::int64_t>(v);
    };
    const std::int64_t xmin = readSigned(), xmax = readSigned(), ymin = readSigned(), ymax = readSigned();
    stage.left = static_cast<int>(xmin / 20);
    stage.top = static_cast<int>(ymin / 20);
    stage.width = static_cast<int>((xmax - xmin) / 20);
    stage.height = static_cast<int>((ymax - ymin) / 20);
    return byteCount;
}

// True when the top-level code of a DoAction body contains a stop action. Function
// bodies are skipped: a stop() inside a function halts only when it is called.
bool hasTopLevelStop(Bytes code) {
    std::size_t at = 0;
    while (at < code.size()) {
        const std::uint8_t op = code[at++];
        if (op == kActionEnd) return false;
        if (op == kActionStop) return true;
        if (op < 0x80) continue;
        if (at + 2 > code.size()) return false;
        const std::size_t length = u16At(code, at);
        at += 2;
        if (at + length > code.size()) return false;
        if ((op == kActionDefineFunction || op == kActionDefineFunction2) && length >= 2) {
            // The record ends with the u16 size of the body that follows it.
            const std::size_t bodySize = u16At(code, at + length - 2);
            at += bodySize;
        }
        at += length;
    }
    return false;
}

// Walks the tag list after the header, counting ShowFrame tags.
void scanTags(Bytes tags, SwfInfo& info) {
    std::size_t at = 0;
    int frame = 1;
    std::vector<int> stops;
    bool ended = false;
    while (at + 2 <= tags.size()) {
        const std::uint16_t codeAndLength = u16At(tags, at);
        at += 2;
        const std::uint16_t code = codeAndLength >> 6;
        std::size_t length = codeAndLength & 0x3F;
        if (length == 0x3F) {
            if (at + 4 > tags.size()) break;
            length = u32At(tags, at);
            at += 4;
        }
        if (code == kTagEnd) {
            ended = true;
            break;
        }
        const bool complete = length <= tags.size() - at;
        const Bytes body = tags.subspan(at, complete ? length : tags.size() - at);
        if (code == kTagFileAttributes && body.size() >= 1) {
            info.actionScript3 = (body[0] & kFileAttributeActionScript3) != 0;
        } else if (code == kTagShowFrame) {
            ++frame;
        } else if (code == kTagDoAction && complete && hasTopLevelStop(body)) {
            if (stops.empty() || stops.back() != frame) stops.push_back(frame);
        }
        if (!complete) break;
        at += length;
    }
    info.tagsTruncated = !ended;
    if (!info.actionScript3) info.stopFrames = std::move(stops);
}

}  // namespace

std::optional<SwfInfo> readSwfInfo(const ByteSet& fileBytes) {
    const Bytes file(fileBytes);
    if (file.size() < 8) return std::nullopt;
    SwfInfo info;
    if (file[1] != 'W' || file[2] != 'S') return std::nullopt;
    switch (file[0]) {
        case 'F': info.compression = SwfCompression::None; break;
        case 'C': info.compression = SwfCompression::Zlib; break;
        case 'Z': info.compression = SwfCompression::Lzma; break;
        default: return std::nullopt;
    }
    info.version = file[3];
    info.declaredLength = u32At(file, 4);
    if (info.declaredLength < 8) return std::nullopt;
    const std::size_t bodyLimit = std::min<std::size_t>(info.declaredLength - 8, kSwfMaxBodyBytes);

    ByteSet inflated;
    Bytes body;
    switch (info.compression) {
        case SwfCompression::None:
            body = file.subspan(8, std::min(file.size() - 8, bodyLimit));
            break;
        case SwfCompression::Zlib: {
            auto result = swf::inflateZlib(file.subspan(8), bodyLimit);
            if (!result) return std::nullopt;
            inflated = std::move(result->bytes);
            body = inflated;
            break;
        }
        case SwfCompression::Lzma: {
            // u32 compressed length, 5 property bytes, then the coded data.
            if (file.size() < 17) return std::nullopt;
            const std::size_t compressedLength = u32At(file, 8);
            const Bytes coded = file.subspan(17, std::min(file.size() - 17, compressedLength));
            auto result = swf::inflateLzma(file.subspan(12, 5), coded, info.declaredLength - 8, bodyLimit);
            if (!result) return std::nullopt;
            inflated = std::move(result->bytes);
            body = inflated;
            break;
        }
    }

    const auto rectBytes = readStageRect(body, info.stage);
    if (!rectBytes || body.size() < *rectBytes + 4) return std::nullopt;
    info.frameRateFixed = u16At(body, *rectBytes);
    info.frameCount = u16At(body, *rectBytes + 2);
    scanTags(body.subspan(*rectBytes + 4), info);
    return info;
}

std::optional<ByteSet> readFileBytes(const std::filesystem::path& nativePath, std::size_t maxBytes) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) return std::nullopt;
    ByteSet bytes;
    constexpr std::size_t kChunk = 1 << 16;
    while (in && bytes.size() < maxBytes) {
        const std::size_t old = bytes.size();
        const std::size_t want = std::min(kChunk, maxBytes - old);
        bytes.resize(old + want);
        in.read(reinterpret_cast<char*>(bytes.data() + old), static_cast<std::streamsize>(want));
        bytes.resize(old + static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<SwfInfo> readSwfInfoFromFile(const std::filesystem::path& nativePath) {
    std::error_code ec;
    if (std::filesystem::is_directory(nativePath, ec)) return std::nullopt;
    const auto bytes = readFileBytes(nativePath);
    if (!bytes) return std::nullopt;
    return readSwfInfo(*bytes);
}

}  // namespace velnor
