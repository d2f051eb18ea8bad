/*
 * Carries AGI sounds to MIDI and back for the tests. Each trip exports a sound, writes it out as
 * MIDI bytes and reads those again before importing, so the file writer and reader are exercised
 * along with the conversion.
 */
#include "tests/agimidi/agimidi_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "agimidi/run.h"
#include "midi/midi_file.h"

namespace agimiditest {

agimidi::ImportResult import_bytes(const Bytes& midi_bytes,
                                   const agimidi::ImportSettings& settings) {
    midi::MidiFile file;
    midi::ReadError error;
    // A failed read is reported with its offset but does not end the function, because gtest's
    // ASSERT macros cannot be used where a value is returned.
    EXPECT_TRUE(midi::read_midi(midi_bytes, file, error)) << error.offset << ": " << error.message;
    return agimidi::import_midi(file, settings);
}

agimidi::ImportResult through_midi(const Bytes& sound, const agimidi::ImportSettings& settings) {
    return import_bytes(midi::write_midi(agimidi::export_sound(sound)), settings);
}

// Drops the sequencer-specific meta events from the export, so the import has to work from the
// remaining events and an explicit voice map.
agimidi::ImportResult through_plain_midi(const Bytes& sound) {
    midi::MidiFile file = agimidi::export_sound(sound);
    for (midi::Track& track : file.tracks) {
        std::erase_if(track.events, [](const midi::Event& event) {
            return event.status == midi::kMeta && event.data1 == midi::kMetaSequencerSpecific;
        });
    }
    agimidi::ImportSettings settings;
    settings.voices = agimidi::parse_voice_map("t2,t3,t4,t5");
    return import_bytes(midi::write_midi(file), settings);
}

Bytes sound_of(const agidata::AgiSound& sound) {
    return agidata::write_agi_sound(sound);
}

}  // namespace agimiditest
