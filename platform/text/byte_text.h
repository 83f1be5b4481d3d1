#pragma once
// Byte-text operations of the system's logic. Texts are GBK byte strings: lengths and
// positions count bytes, positions start at 1. Every operation takes any argument
// without fault: negative or oversized counts and positions are clamped, nothing throws.
#include "platform/runtime/types.h"

namespace velnor {

int textLength(const Text& text);

// The first n bytes; n <= 0 gives "", n past the end gives the whole text.
Text textLeft(const Text& text, int n);

// The last n bytes; n <= 0 gives "", n past the end gives the whole text.
Text textRight(const Text& text, int n);

// n bytes from position `start` (1-based). A start before 1 counts from 1; a start past
// the end or n <= 0 gives "".
Text textMid(const Text& text, int start, int n);

// 1-based byte position of the first occurrence of `sought` at or after `start`, or -1.
// Case-sensitive. Only matches that begin on a GBK character boundary count, so a
// sought "\\" is never found inside a two-byte character. An empty `sought`, or a start
// past the end, gives -1; a start before 1 counts from 1.
int textFind(const Text& text, const Text& sought, int start = 1);

// n spaces (none for n <= 0).
Text spaceText(int n);

// n zero bytes (none for n <= 0).
ByteSet zeroByteSet(int n);

int byteSetLength(const ByteSet& bytes);

// The bytes of the text, unchanged.
ByteSet toByteSet(const Text& text);

}  // namespace velnor
