#pragma once
// Decoding of UTF-8 bytes into code points, as web browsers do it: each maximal invalid
// subpart (a stray byte, a truncated sequence, an overlong form, a surrogate) becomes one
// U+FFFD, and decoding goes on after it.
#include <string>
#include <string_view>

namespace velnor {

inline constexpr char32_t replacementCharacter = U'\uFFFD';

std::u32string decodeUtf8(std::string_view bytes);

// UTF-8 bytes of one code point (surrogates and values past U+10FFFF give U+FFFD).
std::string encodeUtf8(char32_t codePoint);

}  // namespace velnor
