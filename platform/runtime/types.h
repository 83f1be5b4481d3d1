#pragma once
// Basic value types shared by the runtime, the backends and the system's handlers.
// Texts are GBK byte strings: lengths and positions count bytes, never characters.
#include <cstdint>
#include <string>
#include <vector>

namespace velnor {

// A GBK text held by value. The empty text and a missing text are the same.
using Text = std::string;

// A counted run of bytes, possibly empty (music data, icon data, page bodies).
using ByteSet = std::vector<std::uint8_t>;

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace velnor
