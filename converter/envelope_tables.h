#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "converter/decoders.h"

namespace converter {

// Attenuation offsets added to an AGI v2/v3 note's stored attenuation, one entry per tick from
// the note's first tick on; the last entry holds for every further tick of the note.

// The AGI v2.9xx interpreter's envelope, chosen by "--envelopes2".
inline constexpr std::array<std::int8_t, 67> kAgiV2EnvelopeTable{
    -2, -3, -2, -1, 0,  0,  1,  1,  1,  1,   //
    2,  2,  2,  2,  2,  2,  2,  2,  3,  3,   //
    3,  3,  3,  3,  3,  4,  4,  4,  4,  5,   //
    5,  5,  5,  6,  6,  6,  6,  6,  7,  7,   //
    7,  7,  8,  8,  8,  8,  9,  9,  9,  9,   //
    10, 10, 10, 10, 11, 11, 11, 11, 11, 11,  //
    12, 12, 12, 12, 12, 12, 13};

// The AGI v3 interpreter's envelope, chosen by "--envelopes3".
inline constexpr std::array<std::int8_t, 77> kAgiV3EnvelopeTable{
    -2, -3, -2, -1, 0,  0,  0,  0,  0,  1,   //
    1,  1,  1,  1,  1,  2,  2,  2,  2,  2,   //
    2,  2,  2,  2,  2,  3,  3,  3,  3,  3,   //
    3,  3,  3,  4,  4,  4,  4,  4,  5,  5,   //
    5,  5,  5,  6,  6,  6,  6,  6,  7,  7,   //
    7,  7,  8,  8,  8,  8,  9,  9,  9,  9,   //
    10, 10, 10, 10, 11, 11, 11, 11, 11, 11,  //
    12, 12, 12, 12, 12, 12, 13};

// The longest table's number of entries.
inline constexpr std::size_t kMaxEnvelopeSteps = kAgiV3EnvelopeTable.size();

// The table that `envelopes` selects; empty when envelopes are off.
inline std::span<const std::int8_t> envelope_table(Envelopes envelopes) {
    switch (envelopes) {
        case Envelopes::AgiV2:
            return kAgiV2EnvelopeTable;
        case Envelopes::AgiV3:
            return kAgiV3EnvelopeTable;
        case Envelopes::Off:
            break;
    }
    return {};
}

}  // namespace converter
