#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "midi/midi_file.h"

// The notes of a MIDI file as the importer sees them: each with its times in sound ticks
// (1/60 s, not yet rounded) and the pitch and loudness it has from its start and after each
// change of pitch bend, channel volume or expression while it sounds.
namespace agimidi {

// A short list that keeps its first entry in place: nearly every note has one piece, and so
// needs no allocation of its own and no more room than the piece and two words (tens of
// thousands of notes are read at once).
template <typename T>
struct Pieces {
    std::size_t count = 0;
    T first{};
    std::unique_ptr<std::vector<T>> more;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T& operator[](std::size_t i) const { return i == 0 ? first : (*more)[i - 1]; }
    T& back() { return count == 1 ? first : more->back(); }
    const T& back() const { return count == 1 ? first : more->back(); }
    void push_back(const T& value) {
        if (count++ == 0) {
            first = value;
            return;
        }
        if (!more) more = std::make_unique<std::vector<T>>();
        more->push_back(value);
    }
    void pop_back() {
        if (count-- > 1) more->pop_back();
    }
};

struct NotePiece {
    double start = 0;        // sound ticks
    double note_number = 0;  // key and bend
    std::uint16_t bend = 8192;
    double decibels = 0;  // velocity, channel volume and expression; -inf for silence
};

struct SourceNote {
    double start = 0;  // sound ticks
    double end = 0;
    Pieces<NotePiece> pieces;  // the first starts with the note
    std::uint32_t track = 0;
    std::uint8_t channel = 0;
    std::uint8_t key = 0;
    std::uint8_t velocity = 0;
    bool unended = false;
};

// Converts MIDI ticks to sound ticks through the file's tempo changes.
struct TempoMap {
    struct Change {
        std::uint64_t tick = 0;
        double sound_ticks = 0;  // at `tick`
        std::uint32_t microseconds_per_quarter = 500000;
    };
    std::vector<Change> changes;
    std::uint16_t ticks_per_quarter = 480;
};

TempoMap make_tempo_map(const midi::MidiFile& file);
double sound_ticks_at(const TempoMap& map, std::uint64_t tick);
// The first MIDI tick at or after `sound_ticks`.
std::uint64_t tick_at(const TempoMap& map, double sound_ticks);

// Every note of the file in the order of their starts (ties in file order), paired
// first-in-first-out by track, channel and key; a note never ended lasts to the file's end.
// With `until` (sound ticks), events after it are not looked at, and notes still sounding then
// end there.
std::vector<SourceNote> collect_notes(const midi::MidiFile& file, const TempoMap& map,
                                      std::optional<double> until = std::nullopt);

}  // namespace agimidi
