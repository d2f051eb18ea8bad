#pragma once

#include <cstdint>
#include <vector>

#include "agidata/agi_sound.h"
#include "agimidi/convert.h"

namespace agimiditest {

using Bytes = std::vector<std::uint8_t>;

// The sound made into MIDI bytes, read back and imported with `settings`.
agimidi::ImportResult through_midi(const Bytes& sound,
                                   const agimidi::ImportSettings& settings = {});

// The same with the meta events that carry the stored notes taken out, as a sequencer that
// keeps only standard events would save it, imported with each voice's track mapped to it.
agimidi::ImportResult through_plain_midi(const Bytes& sound);

// Imports MIDI bytes; a file the reader refuses fails the test.
agimidi::ImportResult import_bytes(const Bytes& midi_bytes,
                                   const agimidi::ImportSettings& settings = {});

// A sound note by note: the stored form of each voice's notes.
Bytes sound_of(const agidata::AgiSound& sound);

}  // namespace agimiditest
