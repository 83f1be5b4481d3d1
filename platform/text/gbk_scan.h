#pragma once
// Character boundaries in a GBK byte text. A GBK character is one byte (0x00-0x80, 0xFF)
// or a lead byte 0x81-0xFE followed by a trail byte 0x40-0x7E or 0x80-0xFE. Trail bytes
// overlap ASCII ('\\', '[', ']', letters), so any search for an ASCII byte in GBK text
// must step over whole characters rather than bytes.
#include <cstddef>
#include <string_view>

namespace velnor {

// Bytes taken by the character that starts at `pos` (1 or 2); 0 when pos is at or past
// the end. A lead byte without a valid trail byte counts as a character of its own.
std::size_t gbkCharacterSize(std::string_view text, std::size_t pos);

// Position (0-based) of the first character equal to the ASCII byte `c` at or after
// `from`, stepping over two-byte characters; npos when there is none. `from` must be a
// character boundary.
std::size_t gbkFindAscii(std::string_view text, char c, std::size_t from = 0);

}  // namespace velnor
