// Reads arbitrary bytes as a Standard MIDI File and imports what reads as a sound, with options
// from the first byte; what reads must write back into a file that reads as the same events, and
// an import that succeeds must give a resource of at most 65,535 bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "agidata/agi_sound.h"
#include "agimidi/convert.h"
#include "agimidi/run.h"
#include "midi/midi_file.h"

namespace {

bool same_events(const midi::MidiFile& a, const midi::MidiFile& b) {
    if (a.tracks.size() != b.tracks.size() || a.ticks_per_quarter != b.ticks_per_quarter) {
        return false;
    }
    for (std::size_t t = 0; t < a.tracks.size(); ++t) {
        const std::vector<midi::Event>& x = a.tracks[t].events;
        const std::vector<midi::Event>& y = b.tracks[t].events;
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const std::span<const std::uint8_t> p = midi::payload_of(a.tracks[t], x[i]);
            const std::span<const std::uint8_t> q = midi::payload_of(b.tracks[t], y[i]);
            if (x[i].tick != y[i].tick || x[i].status != y[i].status || x[i].data1 != y[i].data1 ||
                x[i].data2 != y[i].data2 || !std::equal(p.begin(), p.end(), q.begin(), q.end())) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t options = data[0];
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    midi::MidiFile file;
    midi::ReadError error;
    if (!midi::read_midi(bytes, file, error)) {
        if (error.message.empty() || error.offset > bytes.size()) __builtin_trap();
        return 0;
    }
    midi::MidiFile again;
    if (!midi::read_midi(midi::write_midi(file), again, error) || !same_events(file, again)) {
        __builtin_trap();
    }
    agimidi::ImportSettings settings;
    settings.no_drums = options & 1;
    if (options & 2) settings.from_seconds = (options >> 4) * 0.25;
    if (options & 4) settings.to_seconds = (options >> 4) * 0.5 + 1;
    if (options & 8) settings.voices = agimidi::parse_voice_map("c1+t2,c2,t3+c3,c10");
    const agimidi::ImportResult result = agimidi::import_midi(file, settings);
    if (result.ok && result.resource.size() > agidata::kLargestSound) __builtin_trap();
    if (!result.ok && result.error.empty()) __builtin_trap();
    return 0;
}
