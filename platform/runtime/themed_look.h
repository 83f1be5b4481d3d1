#pragma once
// The themed look of the old runtime's "xplib". The desktop backend always draws with the
// platform's current style, so switching it on has nothing left to do; the call stays so
// that window creation reads as it always has.
namespace velnor {
inline int enableXpStyle(int /*on*/) { return 1; }
}  // namespace velnor
