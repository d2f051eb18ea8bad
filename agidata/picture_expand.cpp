#include "agidata/picture_expand.h"

#include <cstring>

namespace agidata {

namespace {

// The two commands whose argument, a colour from 0 to 15, is stored in one nibble.
constexpr bool sets_colour(std::uint8_t byte) {
    return byte == 0xF0 || byte == 0xF2;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ull;

std::uint64_t load8(const std::uint8_t* p) {
    std::uint64_t value;
    std::memcpy(&value, p, 8);
    return value;
}

// The bytes of `word` that are 0xF0 or 0xF2 get their high bit set in the result, the others
// zero (exact, without the false hits of the usual has-zero-byte test).
std::uint64_t colour_command_bytes(std::uint64_t word) {
    std::uint64_t diff = (word & (0xFD * kOnes)) ^ (0xF0 * kOnes);  // zero bytes are matches
    std::uint64_t low7 = 0x7F * kOnes;
    std::uint64_t nonzero = ((diff & low7) + low7) | diff;
    return ~nonzero & (0x80 * kOnes);
}

// Index within an 8-byte word (in memory order) of the first byte that `hits` marks; `hits` is
// not zero.
std::size_t first_hit(std::uint64_t hits) {
    std::uint8_t bytes[8];
    std::memcpy(bytes, &hits, 8);
    std::size_t i = 0;
    while (bytes[i] == 0) ++i;
    return i;
}

}  // namespace

std::size_t picture_expand(std::span<const std::uint8_t> stored, std::span<std::uint8_t> output) {
    // Nibble n is the high half of stored[n / 2] when n is even, the low half when it is odd.
    const std::size_t nibbles = stored.size() * 2;
    auto nibble = [&](std::size_t n) -> std::uint8_t {
        std::uint8_t byte = stored[n / 2];
        return (n % 2 == 0) ? static_cast<std::uint8_t>(byte >> 4) : byte & 0x0F;
    };

    std::size_t next = 0;
    std::size_t written = 0;
    bool colour_follows = false;
    while (written < output.size()) {
        if (colour_follows) {
            if (nibbles - next < 1) break;
            output[written++] = nibble(next);
            next += 1;
            colour_follows = false;
            continue;
        }
        // Eight bytes at a time while a whole word fits: straight copies while the stream is in
        // step with the stored bytes, two nibbles of neighbouring bytes otherwise. A word is
        // taken up to and including its first colour command, after which the colour nibble
        // puts the stream out of step (or back in step).
        std::size_t at = next / 2;
        const bool in_step = next % 2 == 0;
        if (output.size() - written >= 8 && stored.size() - at >= (in_step ? 8u : 9u)) {
            std::uint64_t word = load8(&stored[at]);
            if (!in_step) {
                std::uint64_t after = load8(&stored[at + 1]);
                word = ((word << 4) & (0xF0 * kOnes)) | ((after >> 4) & (0x0F * kOnes));
            }
            std::uint64_t hits = colour_command_bytes(word);
            if (hits == 0) {
                std::memcpy(&output[written], &word, 8);
                written += 8;
                next += 16;
                continue;
            }
            std::size_t count = first_hit(hits) + 1;
            std::uint8_t bytes[8];
            std::memcpy(bytes, &word, 8);
            for (std::size_t i = 0; i < count; ++i) output[written + i] = bytes[i];
            written += count;
            next += 2 * count;
            colour_follows = true;
            continue;
        }
        if (nibbles - next < 2) break;
        std::uint8_t byte =
            in_step ? stored[at] : static_cast<std::uint8_t>(nibble(next) << 4 | nibble(next + 1));
        next += 2;
        colour_follows = sets_colour(byte);
        output[written++] = byte;
    }
    return written;
}

}  // namespace agidata
