/*
 * Turns UTF-8 bytes into code points with a byte-at-a-time state machine, and encodes single code
 * points back to UTF-8. The decoder keeps the code point being built, how many continuation bytes
 * it still needs and the allowed range of the next byte; that range is narrowed only for the first
 * continuation byte after E0, ED, F0 or F4, which rejects overlong forms, surrogates and values
 * past U+10FFFF without checking the finished value.
 */
#include "platform/text/utf8_decode.h"

namespace velnor {

std::u32string decodeUtf8(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    char32_t codePoint = 0;
    int bytesNeeded = 0;
    int bytesSeen = 0;
    unsigned lower = 0x80;
    unsigned upper = 0xBF;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned byte = static_cast<unsigned char>(bytes[i]);
        if (bytesNeeded == 0) {
            if (byte <= 0x7F) {
                out.push_back(byte);
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                bytesNeeded = 1;
                codePoint = byte & 0x1F;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                if (byte == 0xE0) lower = 0xA0;  // no overlong three-byte forms
                if (byte == 0xED) upper = 0x9F;  // no surrogates
                bytesNeeded = 2;
                codePoint = byte & 0x0F;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                if (byte == 0xF0) lower = 0x90;  // no overlong four-byte forms
                if (byte == 0xF4) upper = 0x8F;  // nothing past U+10FFFF
                bytesNeeded = 3;
                codePoint = byte & 0x07;
            } else {
                // C0, C1, F5-FF and stray continuation bytes start nothing: one U+FFFD each.
                out.push_back(replacementCharacter);
            }
            continue;
        }
        if (byte < lower || byte > upper) {
            // The sequence so far is one invalid subpart; this byte starts afresh.
            out.push_back(replacementCharacter);
            codePoint = 0;
            bytesNeeded = bytesSeen = 0;
            lower = 0x80;
            upper = 0xBF;
            // Stepping back reads this byte again as a possible lead byte: E4 41 gives U+FFFD,
            // then 'A'.
            --i;
            continue;
        }
        // The narrowed range holds for the first continuation byte only.
        lower = 0x80;
        upper = 0xBF;
        codePoint = (codePoint << 6) | (byte & 0x3F);
        if (++bytesSeen == bytesNeeded) {
            out.push_back(codePoint);
            codePoint = 0;
            bytesNeeded = bytesSeen = 0;
        }
    }
    // A sequence cut off by the end of the input gives one U+FFFD.
    if (bytesNeeded != 0) out.push_back(replacementCharacter);
    return out;
}

std::string encodeUtf8(char32_t codePoint) {
    // Out-of-range values are encoded as three-byte U+FFFD instead.
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = replacementCharacter;
    std::string out;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        // U+4E2D, for example, gives E4 B8 AD.
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    return out;
}

}  // namespace velnor
