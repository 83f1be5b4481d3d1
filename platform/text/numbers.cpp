#include "platform/text/numbers.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace velnor {

int truncateToInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(x);  // the conversion truncates toward zero
}

namespace {

// Rounds r to a whole number, halves away from zero, where r is the double nearest to an
// exact value that lies `errorSign` (-1, 0, +1) off r. A double can only lie exactly on a
// half when the exact value does or when rounding moved it there, so only that case
// needs the error's sign.
double roundHalfAwayGivenError(double r, int errorSign) {
    const double whole = std::trunc(r);
    if (std::fabs(r - whole) != 0.5) return std::round(r);
    if (errorSign == 0) return std::round(r);  // a true half: away from zero
    const bool exactIsLarger = errorSign > 0;
    return exactIsLarger ? std::ceil(r) : std::floor(r);
}

int signOf(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

double roundTo(double x, int places) {
    if (!std::isfinite(x)) return x;
    constexpr double wholeLimit = 4503599627370496.0;  // 2^52: every double above is whole
    constexpr int maxPlaces = 308;
    if (places > maxPlaces) return x;
    if (places < -maxPlaces) return std::copysign(0.0, x);
    if (places == 0) return std::round(x);
    const double scale = std::pow(10.0, places > 0 ? places : -places);
    if (places > 0) {
        const double scaled = x * scale;
        if (!std::isfinite(scaled) || std::fabs(scaled) >= wholeLimit) return x;
        // fma gives the exact residual x*scale - scaled, that is where the true product lies.
        const double residual = std::fma(x, scale, -scaled);
        return roundHalfAwayGivenError(scaled, signOf(residual)) / scale;
    }
    const double scaled = x / scale;
    // x - scaled*scale is exact for a correctly rounded quotient; its sign tells on which
    // side of `scaled` the true quotient lies.
    const double residual = std::fma(-scaled, scale, x);
    const double result = roundHalfAwayGivenError(scaled, signOf(residual)) * scale;
    return result == 0 ? std::copysign(0.0, x) : result;
}

Text toText(int value) { return std::to_string(value); }

Text toText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (value == 0) return "0";
    // The longest plain form of a double is about 330 characters (5e-324 written out).
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    return Text(buffer.data(), result.ptr);
}

int textToInt(const Text& text) {
    std::size_t pos = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // The magnitude saturates one past INT_MAX, which is just INT_MIN when negated.
    long long magnitude = 0;
    constexpr long long limit = static_cast<long long>(INT_MAX) + 1;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > limit) magnitude = limit;  // saturated; the rest cannot lower it
    }
    if (negative) return static_cast<int>(-magnitude);
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

}  // namespace velnor
