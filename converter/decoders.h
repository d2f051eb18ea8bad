#pragma once

#include <cstdint>
#include <span>

#include "converter/psg_stream.h"

namespace converter {

// Forced volume envelopes for AGI v2/v3 notes: off, or one of the two envelope tables.
enum class Envelopes { Off, AgiV2, AgiV3 };

// Decodes an AGI v1 sound (a ticks-per-delay byte, then one byte per event) into the stream;
// with `fixstuck`, repeated tone writes after a delay are made audible again.
void decode_agi_v1(std::span<const std::uint8_t> data, bool fixstuck, PsgStream& stream);

// Decodes a four-voice AGI v2/v3 sound into the stream, tick by tick.
void decode_agi_v2(std::span<const std::uint8_t> data, Envelopes envelopes, PsgStream& stream);

}  // namespace converter
