#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "agidata/agi_sound.h"
#include "midi/midi_file.h"

namespace agimidi {

// How a stored note sounds as MIDI: nothing for a silent one.
struct NoteForm {
    std::uint8_t key = 0;
    std::uint16_t bend = 8192;  // tone voices only
    std::uint8_t velocity = 0;
};
std::optional<NoteForm> note_form(std::size_t voice, const agidata::SoundNote& note);

// The sound resource `resource` as a type 1 file: a tempo track, then one track for each voice.
// When the resource is not in the plain layout, the tempo track keeps its bytes.
midi::MidiFile export_sound(std::span<const std::uint8_t> resource);

// Which notes go to which voice: for each of the four voices, the channels (1-16) and tracks
// (1 = the file's first) whose notes it plays.
struct VoiceSources {
    std::vector<int> channels;
    std::vector<int> tracks;
};

struct ImportSettings {
    std::optional<double> from_seconds;
    std::optional<double> to_seconds;
    std::optional<std::vector<VoiceSources>> voices;  // four entries when given
    bool no_drums = false;
};

struct ImportResult {
    bool ok = false;
    std::vector<std::uint8_t> resource;
    // Lines, each with its line end: notes dropped, cut, raised, the rounding.
    std::string report;
    // Why nothing was made, when !ok.
    std::string error;
};

// Takes report lines (whole lines, each with its line end) as the import makes them, so that a
// long report need not be held whole; what is left when the import ends stays in the result's
// report. Without one, the result's report holds every line.
using ReportLines = std::function<void(std::string_view lines)>;

ImportResult import_midi(const midi::MidiFile& file, const ImportSettings& settings,
                         const ReportLines& report_lines = {});

// Reads a MIDI file for import_midi. With --to, no channel message past that time is kept (the
// tempo map is read first): a minute of a long piece is read without holding all of it.
bool read_midi_for_import(std::span<const std::uint8_t> bytes, const ImportSettings& settings,
                          midi::MidiFile& file, midi::ReadError& error);

}  // namespace agimidi
