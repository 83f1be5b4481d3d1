/*
 * Implements the 1-based byte-text operations by turning every count and position into a clamped
 * std::size_t before calling std::string, so no substr is given an offset past the end. textFind
 * alone reads whole characters, through gbkCharacterSize, to keep its matches on character
 * boundaries.
 */
#include "platform/text/byte_text.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/text/gbk_scan.h"

namespace velnor {
namespace {

// Sizes above INT_MAX cannot be told as an int; such texts report INT_MAX.
int sizeAsInt(std::size_t size) {
    return size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}

std::size_t clampCount(int n, std::size_t limit) {
    if (n <= 0) return 0;
    return std::min(static_cast<std::size_t>(n), limit);
}

}  // namespace

int textLength(const Text& text) { return sizeAsInt(text.size()); }

Text textLeft(const Text& text, int n) { return text.substr(0, clampCount(n, text.size())); }

Text textRight(const Text& text, int n) {
    const std::size_t count = clampCount(n, text.size());
    // count is at most size, so the start offset never underflows.
    return text.substr(text.size() - count);
}

Text textMid(const Text& text, int start, int n) {
    // Position 1 and anything below map to offset 0; textMid("abcdef", 3, 2) uses offset 2 and
    // gives "cd".
    const std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (from >= text.size()) return Text();
    return text.substr(from, clampCount(n, text.size() - from));
}

int textFind(const Text& text, const Text& sought, int start) {
    if (sought.empty()) return -1;
    std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (from >= text.size()) return -1;
    // Candidates come from a plain byte search; each is kept only if the walk over
    // whole characters lands on it.
    std::size_t boundary = 0;
    while (true) {
        const std::size_t candidate = text.find(sought, from);
        if (candidate == Text::npos) return -1;
        while (boundary < candidate) boundary += gbkCharacterSize(text, boundary);
        // Back to 1-based: a match at offset 0 reports 1.
        if (boundary == candidate) return sizeAsInt(candidate + 1);
        from = candidate + 1;
    }
}

Text spaceText(int n) { return Text(n > 0 ? static_cast<std::size_t>(n) : 0, ' '); }

ByteSet zeroByteSet(int n) { return ByteSet(n > 0 ? static_cast<std::size_t>(n) : 0, 0); }

int byteSetLength(const ByteSet& bytes) { return sizeAsInt(bytes.size()); }

ByteSet toByteSet(const Text& text) { return ByteSet(text.begin(), text.end()); }

}  // namespace velnor
