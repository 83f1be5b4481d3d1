#pragma once
// The number rules of the system's logic. Arithmetic is done in double; each quotient or
// product is rounded to a double and only then stored into an int, truncating toward
// zero: truncateToInt(1120 / 1.6) is 700, truncateToInt(29 / 100.0 * 100) is 28.
#include "platform/runtime/types.h"

namespace velnor {

// Toward zero. NaN gives 0; values beyond the int range give INT_MAX or INT_MIN.
int truncateToInt(double x);

// x rounded to `places` decimal places (negative places round to tens, hundreds...).
// Halves go away from zero. The decision is made on the exact value of the double, so
// 2.675 (stored as 2.67499999...) rounds to 2.67, while 0.125 rounds to 0.13.
// NaN and infinities come back unchanged.
double roundTo(double x, int places);

// Decimal digits, with a leading '-' when negative.
Text toText(int value);

// A whole number as its decimal digits without exponent or point (700.0 gives "700",
// 1e20 gives "100000000000000000000", -0.0 gives "0"); any other value as the shortest
// plain decimal that reads back as the same double (0.1 gives "0.1"). NaN gives "nan",
// the infinities "inf" and "-inf".
Text toText(double value);

// The decimal value at the start of the text: optional leading blanks (space, tab, CR,
// LF, VT, FF), an optional '+' or '-', then digits up to the first other byte. No digits
// gives 0; values beyond the int range give INT_MAX or INT_MIN.
int textToInt(const Text& text);

}  // namespace velnor
