#pragma once
// Text comparison of the system's logic: byte by byte, bytes unsigned, case-sensitive.
// It decides the password checks and the version test.
#include "platform/runtime/types.h"

namespace velnor {

bool textEquals(const Text& a, const Text& b);

// Unsigned byte order; a text sorts before every longer text that begins with it.
bool textSortsBefore(const Text& a, const Text& b);

// Equal when the texts differ only in the case of ASCII letters. Letters are folded only
// where they stand as single-byte characters: the trail byte of a two-byte GBK character
// is compared exactly, so two different Chinese characters never compare equal.
bool textEqualsIgnoringAsciiCase(const Text& a, const Text& b);

}  // namespace velnor
