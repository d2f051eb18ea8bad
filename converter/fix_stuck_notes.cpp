#include "converter/fix_stuck_notes.h"

#include <array>

namespace converter {

namespace {

constexpr std::size_t kChannelCount = 4;
// The latch cache's mark of a slot that has held nothing since latch_reset.
constexpr std::uint8_t kEmptySlot = 0xFF;

bool is_latch_byte(std::uint8_t byte) {
    return (byte & 0x80) != 0;
}

// Channel 0 to 2 (tone) or 3 (noise) of a latch byte.
unsigned channel_of(std::uint8_t latch) {
    return (latch >> 5) & 0x03;
}

// The attenuation latch byte of `channel` carrying `attenuation`.
std::uint8_t attenuation_latch(unsigned channel, std::uint8_t attenuation) {
    return static_cast<std::uint8_t>(0x90 | (channel << 5) | attenuation);
}

std::uint8_t attenuation_slot(const PsgStream& stream, unsigned channel) {
    return stream.latch_cache[4 * channel + 3];
}

}  // namespace

void fix_stuck_notes(std::span<const std::uint8_t> data, std::size_t position, PsgStream& stream) {
    // A channel is queued at most once per look-ahead, so four entries always suffice.
    std::array<std::uint8_t, kChannelCount> restore_queue{};
    std::array<bool, kChannelCount> queued{};
    std::size_t queue_length = 0;
    const std::uint8_t saved_latch = stream.current_latch;

    for (std::size_t q = position + 1; q < data.size() && data[q] != 0; ++q) {
        const std::uint8_t latch = data[q];
        if (!is_latch_byte(latch) || q + 1 >= data.size()) continue;
        const std::uint8_t value = data[q + 1];
        if (value == 0 || is_latch_byte(value)) continue;
        // The data byte is compared with the register that the latch byte selects.
        const bool latch_changes = latch_differs(stream, latch, true);
        const bool value_changes = latch_differs(stream, value, true);
        if (latch_changes || value_changes) continue;

        const unsigned channel = channel_of(latch);
        const std::uint8_t attenuation = attenuation_slot(stream, channel);
        // An unknown attenuation cannot be restored, and a channel already queued is silenced
        // already and queued with its attenuation from before the repair.
        if (attenuation == kEmptySlot || queued[channel]) continue;

        if (queue_length == 0) stream.pending_ticks -= 1;
        restore_queue[queue_length++] = attenuation_latch(channel, attenuation);
        queued[channel] = true;
        psg_write(stream, attenuation_latch(channel, 0x0F));
    }

    stream.current_latch = saved_latch;
    if (queue_length == 0) return;
    stream.pending_ticks += 1;
    for (std::size_t i = 0; i < queue_length; ++i) psg_write(stream, restore_queue[i]);
}

}  // namespace converter
