#include "converter/decoders.h"

namespace converter {

// Placeholder until the AGI v2/v3 decoder lands.
void decode_agi_v2(std::span<const std::uint8_t>, Envelopes, PsgStream&) {}

}  // namespace converter
