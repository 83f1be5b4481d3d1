// Compressing a finished movie: the only place of the writer that uses zlib and liblzma.
#include <lzma.h>
#include <zlib.h>

#include <stdexcept>

#include "tools/swfgen/swf_writer.h"

namespace velnor::swf {
namespace {

Bytes zlibCompress(const std::uint8_t* data, std::size_t size) {
    uLongf capacity = compressBound(static_cast<uLong>(size));
    Bytes out(capacity);
    if (compress2(out.data(), &capacity, data, static_cast<uLong>(size), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    out.resize(capacity);
    return out;
}

// LZMA as the ".lzma" (alone) container writes it: 5 property bytes, 8 size bytes,
// then the coded data (ending with an end marker).
Bytes lzmaAloneCompress(const std::uint8_t* data, std::size_t size) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, 6)) throw std::runtime_error("LZMA preset unavailable");
    lzma_stream ls = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&ls, &options) != LZMA_OK) throw std::runtime_error("LZMA encoder failed to start");
    Bytes out(size + size / 2 + 4096);
    ls.next_in = data;
    ls.avail_in = size;
    ls.next_out = out.data();
    ls.avail_out = out.size();
    lzma_ret rc;
    while ((rc = lzma_code(&ls, LZMA_FINISH)) == LZMA_OK) {
        if (ls.avail_out == 0) {
            const std::size_t used = out.size();
            out.resize(used * 2);
            ls.next_out = out.data() + used;
            ls.avail_out = out.size() - used;
        }
    }
    const std::size_t produced = out.size() - ls.avail_out;
    lzma_end(&ls);
    if (rc != LZMA_STREAM_END) throw std::runtime_error("LZMA compression failed");
    out.resize(produced);
    return out;
}

void putU32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

Bytes compressMovie(const Bytes& fws, Compression compression) {
    if (fws.size() < 8 || fws[0] != 'F') throw std::invalid_argument("not an uncompressed SWF");
    if (compression == Compression::None) return fws;
    if (compression == Compression::Zlib) {
        Bytes out(fws.begin(), fws.begin() + 8);
        out[0] = 'C';
        const Bytes packed = zlibCompress(fws.data() + 8, fws.size() - 8);
        out.insert(out.end(), packed.begin(), packed.end());
        return out;
    }
    // ZWS: signature, version, uncompressed file length, length of the coded data,
    // the 5 LZMA property bytes, the coded data.
    const Bytes alone = lzmaAloneCompress(fws.data() + 8, fws.size() - 8);
    if (alone.size() < 13) throw std::runtime_error("LZMA output too short");
    Bytes out(fws.begin(), fws.begin() + 8);
    out[0] = 'Z';
    out.resize(12);
    putU32(out, 8, static_cast<std::uint32_t>(alone.size() - 13));
    out.insert(out.end(), alone.begin(), alone.begin() + 5);
    out.insert(out.end(), alone.begin() + 13, alone.end());
    return out;
}

}  // namespace velnor::swf
