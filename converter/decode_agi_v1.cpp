#include "converter/decoders.h"

namespace converter {

// Placeholder until the AGI v1 decoder lands.
void decode_agi_v1(std::span<const std::uint8_t>, bool, PsgStream&) {}

}  // namespace converter
