#pragma once
// Colours and fonts as window descriptions store them.
#include <cstdint>
#include <string>

namespace velnor {

// An RGB colour, or the default: a window or group box then has the system's usual
// background and other units have no background of their own.
struct Color {
    bool isDefault = true;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    static constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {false, r, g, b}; }
    static constexpr Color none() { return {}; }
    friend bool operator==(const Color&, const Color&) = default;
};

// A stored font: a face (GBK; empty means the usual face for Simplified Chinese), the
// height of the characters in pixels and the weight (400 normal, 700 bold). A unit
// without a stored font uses the default dialog font.
struct Font {
    bool stored = false;
    std::string face;
    int pixelHeight = 0;
    int weight = 400;

    static Font sized(int pixels, int weight = 400) { return {true, {}, pixels, weight}; }
    static Font faced(std::string face, int pixels, int weight = 400) { return {true, std::move(face), pixels, weight}; }
    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace velnor
