#include "converter/psg_stream.h"

#include <cstddef>

namespace converter {

namespace {

// One VGM wait command holds at most this many samples.
constexpr std::uint32_t kMaxChunk = 65535;
// AGI v2/v3: 60 ticks a second at 44,100 samples a second.
constexpr std::uint64_t kAgiV2TickSamples = 735;
// GAL and AGI v1: one tick is 7,569,408 / 3,125 samples.
constexpr std::uint64_t kRationalTickNumerator = 7569408;
constexpr std::uint64_t kRationalTickDenominator = 3125;

// Appends the wait commands for `samples` (at least 1) to the end of `commands`, sized in one
// step: full chunks of 65,535 samples first, the remainder last; the 735 and 1,470 shortcuts
// are tested on every chunk.
void append_waits(std::vector<std::uint8_t>& commands, std::uint32_t samples) {
    const std::uint32_t full_chunks = samples / kMaxChunk;
    const std::uint32_t last_chunk = samples % kMaxChunk;
    std::size_t last_size = 0;
    if (last_chunk == 735) {
        last_size = 1;
    } else if (last_chunk == 1470) {
        last_size = 2;
    } else if (last_chunk != 0) {
        last_size = 3;
    }
    std::size_t at = commands.size();
    commands.resize(at + std::size_t{full_chunks} * 3 + last_size);
    std::uint8_t* out = commands.data() + at;
    for (std::uint32_t i = 0; i < full_chunks; ++i) {
        *out++ = 0x61;
        *out++ = 0xFF;
        *out++ = 0xFF;
    }
    if (last_size == 1) {
        *out++ = 0x62;
    } else if (last_size == 2) {
        *out++ = 0x62;
        *out++ = 0x62;
    } else if (last_size == 3) {
        *out++ = 0x61;
        *out++ = static_cast<std::uint8_t>(last_chunk & 0xFF);
        *out++ = static_cast<std::uint8_t>(last_chunk >> 8);
    }
}

}  // namespace

void latch_reset(PsgStream& stream) {
    stream.latch_cache.fill(0xFF);
    stream.current_latch = 0;
}

bool latch_differs(PsgStream& stream, std::uint8_t byte, bool compare_only) {
    const bool is_latch = (byte & 0x80) != 0;
    if (is_latch) {
        stream.current_latch = byte;
    }
    const unsigned reg = (stream.current_latch >> 4) & 0x07;
    const unsigned slot = reg * 2 + (is_latch ? 1 : 0);
    const std::uint8_t value =
        is_latch ? static_cast<std::uint8_t>(byte & 0x0F) : static_cast<std::uint8_t>(byte & 0x7F);
    const bool differs = stream.latch_cache[slot] != value;
    if (!compare_only) {
        stream.latch_cache[slot] = value;
    }
    return differs;
}

void psg_write(PsgStream& stream, std::uint8_t byte) {
    if (!latch_differs(stream, byte, false)) {
        return;
    }
    flush_ticks(stream);
    if (stream.too_long) {
        // The run fails anyway; nothing more is written.
        return;
    }
    if ((byte & 0x80) == 0 && stream.last_byte != stream.current_latch) {
        stream.commands.push_back(0x50);
        stream.commands.push_back(stream.current_latch);
    }
    stream.commands.push_back(0x50);
    stream.commands.push_back(byte);
    stream.last_byte = byte;
}

void flush_ticks(PsgStream& stream) {
    if (stream.pending_ticks <= 0 || stream.too_long) {
        return;
    }
    // Every tick is worth more than one sample, so more ticks than max_samples (at most
    // kMaxSamples) can never fit; below that bound the 64-bit products cannot overflow.
    if (static_cast<std::uint64_t>(stream.pending_ticks) > stream.max_samples) {
        stream.too_long = true;
        return;
    }
    const std::uint64_t ticks = static_cast<std::uint64_t>(stream.pending_ticks);
    std::uint64_t samples = 0;
    std::uint32_t carry = stream.sample_carry;
    if (stream.format == SoundFormat::AgiV2) {
        samples = ticks * kAgiV2TickSamples;
    } else {
        const std::uint64_t v = ticks * kRationalTickNumerator + stream.sample_carry;
        samples = v / kRationalTickDenominator;
        carry = static_cast<std::uint32_t>(v % kRationalTickDenominator);
    }
    if (samples > stream.max_samples || stream.total_samples + samples > stream.max_samples) {
        stream.too_long = true;
        return;
    }
    stream.sample_carry = carry;
    stream.total_samples += samples;
    append_waits(stream.commands, static_cast<std::uint32_t>(samples));
    stream.pending_ticks = 0;
}

}  // namespace converter
