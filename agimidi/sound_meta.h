#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "agidata/agi_sound.h"
#include "midi/midi_file.h"

// The sequencer-specific meta events that carry what standard events cannot say about a sound:
// each voice's notes as stored (bits the interpreter ignores, the dividers of silent notes, how
// silence is split into notes, a voice's exact end) and, where the resource is not in the plain
// layout, its bytes as they were. The importer uses them only for what the user left unchanged.
//
// Payload: 0x7D (the identifier MIDI keeps for non-commercial use), "AGI", a kind byte, then for
// a voice its number and its notes five bytes each, for the layout the resource's bytes.
namespace agimidi {

inline constexpr std::uint8_t kVoiceNotesKind = 'V';
inline constexpr std::uint8_t kLayoutKind = 'L';

// The events, at time 0, their bytes kept in `track`.
midi::Event voice_notes_event(midi::Track& track, std::size_t voice,
                              const agidata::SoundVoice& notes);
midi::Event layout_event(midi::Track& track, std::span<const std::uint8_t> resource);

struct StoredVoice {
    std::size_t voice = 0;
    agidata::SoundVoice notes;
};

// The voice a meta event describes, or nothing when it is no voice event of ours.
std::optional<StoredVoice> read_voice_notes(const midi::Track& track, const midi::Event& event);
// The resource bytes of a layout event, or nothing.
std::optional<std::span<const std::uint8_t>> read_layout(const midi::Track& track,
                                                         const midi::Event& event);

}  // namespace agimidi
