/*
 * Finds GBK character boundaries from a lead byte and the byte after it; gbkFindAscii steps
 * through the text character by character, so an ASCII byte serving as a trail byte is passed
 * over.
 */
#include "platform/text/gbk_scan.h"

namespace velnor {

std::size_t gbkCharacterSize(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    // A lead byte at the very end counts alone.
    if (lead < 0x81 || lead > 0xFE || pos + 1 >= text.size()) return 1;
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    const bool validTrail = trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
    return validTrail ? 2 : 1;
}

std::size_t gbkFindAscii(std::string_view text, char c, std::size_t from) {
    for (std::size_t pos = from; pos < text.size(); pos += gbkCharacterSize(text, pos)) {
        if (text[pos] == c) return pos;
    }
    return std::string_view::npos;
}

}  // namespace velnor
