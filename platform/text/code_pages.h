#pragma once
// Conversion between the system's GBK texts and Unicode, at the edges of the program
// (file names, web pages, display). GBK here is the code page 936 of the old platform
// (0x80 is the euro sign); GB18030 is not used, as it would give every character a form.
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/types.h"

namespace velnor {

// UTF-8 form of a GBK text. Every byte that does not start a valid GBK character becomes
// one U+FFFD; nothing is dropped.
std::string gbkToUtf8(const Text& gbk);

// GBK form of UTF-8 text; nullopt when the bytes are not valid UTF-8 or any character
// has no GBK form.
std::optional<Text> utf8ToGbk(std::string_view utf8);

// utf8ToGbk appending to `out`, for callers that gather thousands of names in one buffer
// (a folder listing). False, with `out` as it was, where utf8ToGbk gives nullopt.
bool appendGbkForm(std::string_view utf8, Text& out);

// UTF-16LE form of UTF-8 bytes (a web page body). Invalid sequences become U+FFFD, as a
// browser shows them; a leading byte-order mark is dropped.
ByteSet utf8ToUtf16le(const ByteSet& utf8);

// The GBK form of UTF-16LE text up to, not including, the first character that has no
// GBK form, the first NUL character or an unpaired surrogate. A trailing odd byte is
// ignored.
Text utf16leToGbkUntilUnmappable(const ByteSet& utf16le);

}  // namespace velnor
