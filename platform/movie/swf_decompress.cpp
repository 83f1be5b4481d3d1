#include "platform/movie/swf_decompress.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>

namespace velnor::swf {
namespace {

// Output grows in steps so that a small file never reserves the declared size up front;
// a cancel is looked at once per step.
constexpr std::size_t kStep = 64 * 1024;

bool isCancelled(const std::atomic<bool>* cancelled) { return cancelled && cancelled->load(std::memory_order_relaxed); }

// Memory the LZMA decoder may use for its dictionary; SWF writers use at most a few MB.
constexpr std::uint64_t kLzmaMemoryLimit = 256ull * 1024 * 1024;

}  // namespace

std::optional<InflatedBody> inflateZlib(std::span<const std::uint8_t> compressed, std::size_t maxBytes,
                                        const std::atomic<bool>* cancelled) {
    if (compressed.size() > UINT_MAX) compressed = compressed.first(UINT_MAX);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    zs.next_in = const_cast<Bytef*>(compressed.data());
    zs.avail_in = static_cast<uInt>(compressed.size());
    InflatedBody out;
    bool corrupt = false;
    while (out.bytes.size() < maxBytes) {
        if (isCancelled(cancelled)) {
            out.cancelled = true;
            break;
        }
        const std::size_t oldSize = out.bytes.size();
        const std::size_t grow = std::min(kStep, maxBytes - oldSize);
        out.bytes.resize(oldSize + grow);
        zs.next_out = out.bytes.data() + oldSize;
        zs.avail_out = static_cast<uInt>(grow);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        out.bytes.resize(oldSize + grow - zs.avail_out);
        if (rc == Z_STREAM_END) break;
        if (rc == Z_BUF_ERROR) {  // no progress possible: the input ended early
            out.truncated = true;
            break;
        }
        if (rc != Z_OK) {
            corrupt = true;
            break;
        }
    }
    inflateEnd(&zs);
    if (corrupt) return std::nullopt;
    return out;
}

std::optional<InflatedBody> inflateLzma(std::span<const std::uint8_t> properties,
                                        std::span<const std::uint8_t> compressed,
                                        std::uint64_t uncompressedSize, std::size_t maxBytes,
                                        const std::atomic<bool>* cancelled) {
    if (properties.size() != 5) return std::nullopt;
    // liblzma reads the legacy ".lzma" container: 5 property bytes and the 64-bit
    // uncompressed size, then the same coded data that the SWF stores.
    std::array<std::uint8_t, 13> aloneHeader{};
    std::copy(properties.begin(), properties.end(), aloneHeader.begin());
    for (int i = 0; i < 8; ++i) aloneHeader[5 + i] = static_cast<std::uint8_t>(uncompressedSize >> (8 * i));

    lzma_stream ls = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&ls, kLzmaMemoryLimit) != LZMA_OK) return std::nullopt;

    InflatedBody out;
    bool corrupt = false;
    // Feed the synthetic header first, then the data.
    std::array<std::span<const std::uint8_t>, 2> inputs{std::span<const std::uint8_t>(aloneHeader), compressed};
    std::size_t part = 0;
    ls.next_in = inputs[0].data();
    ls.avail_in = inputs[0].size();
    while (out.bytes.size() < maxBytes) {
        if (isCancelled(cancelled)) {
            out.cancelled = true;
            break;
        }
        if (ls.avail_in == 0 && part + 1 < inputs.size()) {
            ++part;
            ls.next_in = inputs[part].data();
            ls.avail_in = inputs[part].size();
        }
        const bool lastInput = part + 1 == inputs.size();
        const std::size_t oldSize = out.bytes.size();
        const std::size_t grow = std::min(kStep, maxBytes - oldSize);
        out.bytes.resize(oldSize + grow);
        ls.next_out = out.bytes.data() + oldSize;
        ls.avail_out = grow;
        const lzma_ret rc = lzma_code(&ls, lastInput ? LZMA_FINISH : LZMA_RUN);
        out.bytes.resize(oldSize + grow - ls.avail_out);
        if (rc == LZMA_STREAM_END) break;
        if (rc == LZMA_BUF_ERROR) {  // input ended before the stream did
            out.truncated = true;
            break;
        }
        if (rc != LZMA_OK) {
            corrupt = true;
            break;
        }
    }
    lzma_end(&ls);
    if (corrupt) return std::nullopt;
    return out;
}

}  // namespace velnor::swf
