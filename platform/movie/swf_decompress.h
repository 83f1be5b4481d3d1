#pragma once
// Inflating the body of a compressed SWF file. The only place that talks to zlib and
// liblzma for reading; both decoders stop at a byte limit so that a hostile header
// cannot make us allocate without bound, and at a cancel, so that a load nobody
// waits for any more frees its thread at once.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/runtime/types.h"

namespace velnor::swf {

// The body after an SWF header, as far as it could be decoded.
struct InflatedBody {
    ByteSet bytes;
    // True when the compressed input ended before the stream's end: a partial
    // download. The bytes decoded so far are kept.
    bool truncated = false;
    // True when decoding stopped because `cancelled` turned true; the bytes decoded
    // until then are kept.
    bool cancelled = false;
};

// zlib stream (the body of a CWS file, from byte 8 on). Produces at most maxBytes.
// nullopt when the stream is corrupt (bad header, bad data, bad checksum). Both
// decoders look at `cancelled` (when given) before every 64 KB they produce.
std::optional<InflatedBody> inflateZlib(std::span<const std::uint8_t> compressed, std::size_t maxBytes,
                                        const std::atomic<bool>* cancelled = nullptr);

// Raw LZMA data as stored in a ZWS file: the 5 property bytes followed by the coded
// data, decoding to `uncompressedSize` bytes (at most maxBytes are produced).
std::optional<InflatedBody> inflateLzma(std::span<const std::uint8_t> properties,
                                        std::span<const std::uint8_t> compressed,
                                        std::uint64_t uncompressedSize, std::size_t maxBytes,
                                        const std::atomic<bool>* cancelled = nullptr);

}  // namespace velnor::swf
