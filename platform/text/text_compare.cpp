#include "platform/text/text_compare.h"

#include <algorithm>

#include "platform/text/gbk_scan.h"

namespace velnor {
namespace {

char foldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool textEquals(const Text& a, const Text& b) { return a == b; }

bool textSortsBefore(const Text& a, const Text& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

bool textEqualsIgnoringAsciiCase(const Text& a, const Text& b) {
    if (a.size() != b.size()) return false;
    // The bytes where the texts first differ can only be one letter in two cases: any
    // other pair decides at once, without reading the text character by character (as
    // for the neighbours of a long sorted list, which differ in a digit).
    const auto differ = std::mismatch(a.begin(), a.end(), b.begin()).first;
    if (differ == a.end()) return true;
    const std::size_t first = static_cast<std::size_t>(differ - a.begin());
    if (foldAscii(a[first]) != foldAscii(b[first])) return false;
    std::size_t pos = 0;
    while (pos < a.size()) {
        const std::size_t size = gbkCharacterSize(a, pos);
        if (size != gbkCharacterSize(b, pos)) return false;
        if (size == 1) {
            if (foldAscii(a[pos]) != foldAscii(b[pos])) return false;
        } else if (a.compare(pos, size, b, pos, size) != 0) {
            return false;
        }
        pos += size;
    }
    return true;
}

}  // namespace velnor
