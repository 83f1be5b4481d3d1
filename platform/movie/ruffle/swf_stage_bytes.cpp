/*
 * Reads the first-frame background colour from the start of an SWF body, inflating at most 64 KB
 * of a CWS or ZWS file, and rebuilds an FWS header with a new stage and frame rate. Both rely on
 * one layout: 8 header bytes, a stage RECT whose size its first byte sets, two rate bytes, two
 * frame-count bytes, then tags.
 */
#include "platform/movie/ruffle/swf_stage_bytes.h"

#include <cstdio>
#include <span>

#include "platform/movie/swf_decompress.h"

namespace velnor::engine {
namespace {

// The colour is only looked for before frame 1 ends, so this much body is enough; a truncated
// inflation still leaves bytes to search.
constexpr std::size_t kBackgroundSearchBytes = 64 * 1024;

// The top five bits give each field's width; for example, 15 bits make 5 + 60 = 65 bits, so 9
// bytes.
std::size_t rectBytes(std::uint8_t firstByte) {
    const unsigned bits = firstByte >> 3;
    return (5 + 4 * bits + 7) / 8;
}

unsigned u16At(const ByteSet& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

}  // namespace

std::optional<std::string> lessonBackground(const ByteSet& file) {
    if (file.size() < 9 || file[1] != 'W' || file[2] != 'S') return std::nullopt;
    ByteSet body;
    if (file[0] == 'F') {
        body.assign(file.begin() + 8, file.begin() + std::min(file.size(), kBackgroundSearchBytes));
    } else if (file[0] == 'C') {
        auto inflated = swf::inflateZlib(std::span(file).subspan(8), kBackgroundSearchBytes);
        if (!inflated) return std::nullopt;
        body = std::move(inflated->bytes);
    } else if (file[0] == 'Z' && file.size() >= 17) {
        // Bytes 4 to 7 hold the uncompressed length with the 8-byte header included, so 8 is taken
        // off the expected size.
        const std::uint64_t size = file[4] | (file[5] << 8) | (file[6] << 16) | (std::uint64_t{file[7]} << 24);
        auto inflated = swf::inflateLzma(std::span(file).subspan(12, 5), std::span(file).subspan(17),
                                         size >= 8 ? size - 8 : 0, kBackgroundSearchBytes);
        if (!inflated) return std::nullopt;
        body = std::move(inflated->bytes);
    } else {
        return std::nullopt;
    }
    if (body.empty()) return std::nullopt;
    std::size_t at = rectBytes(body[0]) + 4;  // stage, rate, frame count
    while (at + 2 <= body.size()) {
        const unsigned head = u16At(body, at);
        const unsigned code = head >> 6;
        std::size_t length = head & 0x3F;
        at += 2;
        // A length of 0x3F marks the long form, whose real 32-bit length follows.
        if (length == 0x3F) {
            if (at + 4 > body.size()) return std::nullopt;
            length = u16At(body, at) | (std::size_t{u16At(body, at + 2)} << 16);
            at += 4;
        }
        if (code == 0 || code == 1) return std::nullopt;  // End or ShowFrame: no colour for frame 1
        if (code == 9 && length >= 3 && at + 3 <= body.size()) {
            char text[8];
            std::snprintf(text, sizeof text, "#%02x%02x%02x", body[at], body[at + 1], body[at + 2]);
            return std::string(text);
        }
        at += length;
    }
    return std::nullopt;
}

std::optional<ByteSet> withStageAndRate(const ByteSet& movie, int widthPx, int heightPx,
                                        std::uint16_t frameRateFixed) {
    if (movie.size() < 9 || movie[0] != 'F' || movie[1] != 'W' || movie[2] != 'S') return std::nullopt;
    const std::size_t oldRect = rectBytes(movie[8]);
    if (movie.size() < 8 + oldRect + 4) return std::nullopt;
    constexpr int kBits = 20;  // holds any stage up to 26214 px
    const long long w = widthPx * 20LL, h = heightPx * 20LL;
    // A signed 20-bit field holds at most 524287 twips; 800 by 600 px gives 16000 by 12000 and
    // passes.
    if (w <= 0 || h <= 0 || w >= (1 << (kBits - 1)) || h >= (1 << (kBits - 1))) return std::nullopt;

    // 5 + 4 × 20 = 85 bits, rounded up to 11 bytes.
    ByteSet rect((5 + 4 * kBits + 7) / 8, 0);
    int bit = 0;
    // Writes the low `count` bits most significant first, carrying on where the last call stopped.
    auto put = [&](std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i, ++bit)
            if (value & (1u << i)) rect[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
    };
    put(kBits, 5);
    put(0, kBits);
    put(static_cast<std::uint32_t>(w), kBits);
    put(0, kBits);
    put(static_cast<std::uint32_t>(h), kBits);

    ByteSet out(movie.begin(), movie.begin() + 8);
    out.insert(out.end(), rect.begin(), rect.end());
    out.push_back(static_cast<std::uint8_t>(frameRateFixed & 0xFF));
    out.push_back(static_cast<std::uint8_t>(frameRateFixed >> 8));
    // Skips the old RECT and old rate, so the old frame count follows the new rate.
    out.insert(out.end(), movie.begin() + 8 + oldRect + 2, movie.end());  // frame count and tags
    const auto length = static_cast<std::uint32_t>(out.size());
    // The new RECT's size can differ from the old one's, so the header's little-endian length is
    // rewritten.
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    return out;
}

}  // namespace velnor::engine
