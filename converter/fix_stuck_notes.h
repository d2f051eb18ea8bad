#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "converter/psg_stream.h"

namespace converter {

// The stuck-note repair of AGI v1 sounds, run at the delay byte at `position` (a zero byte of
// `data`). It looks at the stretch of writes up to the next delay or the end of the data; every
// latch/data pair there that repeats what the stream's latch cache holds would be dropped and
// leave a repeated note running on, so its channel is silenced for the delay's last tick and its
// attenuation is written again when the delay ends. Leaves `current_latch` as it found it.
// Never reads at or past `data.size()`.
void fix_stuck_notes(std::span<const std::uint8_t> data, std::size_t position, PsgStream& stream);

}  // namespace converter
