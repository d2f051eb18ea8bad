#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace agidata {

// The key the games XOR their message texts and OBJECT with, repeated from key byte 0.
inline constexpr std::uint8_t kAvisDurgan[11] = {'A', 'v', 'i', 's', ' ', 'D',
                                                 'u', 'r', 'g', 'a', 'n'};

// XORs `bytes` with the key, key byte `first_key_index` at bytes[0].
inline void xor_avis_durgan(std::span<std::uint8_t> bytes, std::size_t first_key_index = 0) {
    std::size_t k = first_key_index % sizeof kAvisDurgan;
    for (std::uint8_t& b : bytes) {
        b ^= kAvisDurgan[k];
        if (++k == sizeof kAvisDurgan) k = 0;
    }
}

}  // namespace agidata
