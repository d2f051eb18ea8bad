/*
 * Packs a picture's bytes into a stream of nibbles, high nibble first, writing one nibble instead
 * of two for a colour byte.
 */
#include "agidata/picture_compress.h"

namespace agidata {

std::optional<std::vector<std::uint8_t>> picture_compress(std::span<const std::uint8_t> picture) {
    std::vector<std::uint8_t> stored;
    stored.reserve(picture.size());
    bool half_filled = false;  // the last stored byte waits for its low nibble
    auto put_nibble = [&](std::uint8_t value) {
        if (half_filled) {
            stored.back() |= value;
        } else {
            stored.push_back(static_cast<std::uint8_t>(value << 4));
        }
        half_filled = !half_filled;
    };

    bool colour_follows = false;
    for (std::uint8_t byte : picture) {
        if (colour_follows) {
            if (byte > 0x0F) return std::nullopt;
            put_nibble(byte);
            colour_follows = false;
            continue;
        }
        put_nibble(byte >> 4);
        put_nibble(byte & 0x0F);
        // F0 04 F1 gives the nibbles F, 0, 4, F, 1, stored as F0 4F 10: after one colour, later
        // bytes straddle two stored bytes.
        colour_follows = byte == 0xF0 || byte == 0xF2;
    }
    return stored;
}

}  // namespace agidata
