// Reads arbitrary bytes as an AGI v2/v3 sound: writing what reads gives a sound that reads the
// same, and the sound made into a MIDI file and imported comes back byte for byte (unless its
// voices share notes so that they no longer fit in a resource apart, which the import refuses).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "agidata/agi_sound.h"
#include "agimidi/convert.h"
#include "midi/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> resource(data, size);
    if (size > agidata::kLargestSound) return 0;
    const agidata::AgiSound sound = agidata::read_agi_sound(resource);
    if (agidata::read_agi_sound(agidata::write_agi_sound(sound)) != sound) __builtin_trap();

    midi::MidiFile file;
    midi::ReadError error;
    if (!midi::read_midi(midi::write_midi(agimidi::export_sound(resource)), file, error)) {
        __builtin_trap();
    }
    const agimidi::ImportResult result = agimidi::import_midi(file, {});
    std::array<std::size_t, agidata::kSoundVoices> counts{};
    for (std::size_t v = 0; v < counts.size(); ++v) counts[v] = sound.voices[v].size();
    if (agidata::agi_sound_size(counts) > agidata::kLargestSound) {
        if (result.ok) __builtin_trap();
        return 0;
    }
    if (!result.ok || !result.report.empty() ||
        !std::equal(result.resource.begin(), result.resource.end(), resource.begin(),
                    resource.end())) {
        __builtin_trap();
    }
    return 0;
}
