#pragma once
// Little-endian byte output and the MSB-first bit fields of SWF records.
#include <cstdint>
#include <string_view>
#include <vector>

namespace velnor::swf {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void s16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void f32(float v);
    // AVM1 doubles: the high 32 bits first, each half little-endian.
    void avm1Double(double v);
    // Zero-terminated string (the bytes as given; AVM1 strings are UTF-8 from version 6).
    void string(std::string_view s);
    void append(const Bytes& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
    const Bytes& bytes() const { return bytes_; }
    Bytes take() { return std::move(bytes_); }
    std::size_t size() const { return bytes_.size(); }

private:
    Bytes bytes_;
};

// Bit fields, most significant bit first; flush() pads to the next byte.
class BitWriter {
public:
    void ub(std::uint32_t value, int bits);
    void sb(std::int32_t value, int bits) { ub(static_cast<std::uint32_t>(value), bits); }
    void flag(bool v) { ub(v ? 1 : 0, 1); }
    Bytes flush();

private:
    Bytes bytes_;
    int used_ = 0;  // bits used in the last byte (0 = none started)
};

// Bits needed to hold v as a signed field (at least 1).
int signedBits(std::int32_t v);
int signedBits(std::initializer_list<std::int32_t> values);
// Bits needed to hold v as an unsigned field.
int unsignedBits(std::uint32_t v);

}  // namespace velnor::swf
