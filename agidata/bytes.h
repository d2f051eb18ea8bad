#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace agidata {

// Unsigned 16-bit little-endian value at p[0], p[1].
constexpr std::uint16_t u16le(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Stores the low 16 bits of `value` at p[0], p[1], little-endian.
constexpr void put_u16le(std::uint8_t* p, std::size_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

// The 16-bit little-endian value at `offset`, or nothing when its two bytes do not both lie
// inside `bytes`.
constexpr std::optional<std::uint16_t> u16le_at(std::span<const std::uint8_t> bytes,
                                                std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 2) return std::nullopt;
    return u16le(bytes.data() + offset);
}

}  // namespace agidata
