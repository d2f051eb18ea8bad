// Reads arbitrary bytes as an AGI v2/v3 sound and writes what reads in the plain layout: the
// written resource must read as the same sound, have the size agi_sound_size gives, and be
// recognised by the quick checks the import relies on (is_plain_layout, reads_as) exactly when
// the slow way (writing, reading and comparing) says so.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "agidata/agi_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> resource(data, size);
    if (size > agidata::kLargestSound) return 0;
    const agidata::AgiSound sound = agidata::read_agi_sound(resource);
    const std::vector<std::uint8_t> written = agidata::write_agi_sound(sound);

    std::array<std::size_t, agidata::kSoundVoices> counts{};
    for (std::size_t v = 0; v < counts.size(); ++v) counts[v] = sound.voices[v].size();
    if (written.size() != agidata::agi_sound_size(counts)) __builtin_trap();
    if (agidata::read_agi_sound(written) != sound) __builtin_trap();
    if (!agidata::is_plain_layout(written, sound) || !agidata::reads_as(written, sound)) {
        __builtin_trap();
    }
    if (!agidata::reads_as(resource, sound)) __builtin_trap();
    const bool plain = std::equal(resource.begin(), resource.end(), written.begin(), written.end());
    if (agidata::is_plain_layout(resource, sound) != plain) __builtin_trap();

    // A sound that differs from the one read, by one note's last byte, must not pass as it.
    for (std::size_t v = 0; v < agidata::kSoundVoices; ++v) {
        if (sound.voices[v].empty()) continue;
        agidata::AgiSound other = sound;
        other.voices[v].back().volume ^= 0x80;
        if (agidata::reads_as(resource, other) || agidata::is_plain_layout(written, other)) {
            __builtin_trap();
        }
        break;
    }
    return 0;
}
