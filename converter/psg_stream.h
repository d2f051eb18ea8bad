#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace converter {

// The converter's classification of its input; also chooses the tick length of the waits.
enum class SoundFormat : std::uint32_t { Gal = 0, AgiV1 = 1, AgiV2 = 2 };

// Largest sample count a VGM header field (and so one flush, or the whole sound) can hold.
inline constexpr std::uint64_t kMaxSamples = 0xFFFFFFFFu;

// The command stream being built, with the SN76489 register cache that removes redundant
// writes and the ticks not yet written as waits. One per run, owned by the run.
struct PsgStream {
    SoundFormat format = SoundFormat::Gal;
    // The VGM commands written so far; grows as needed.
    std::vector<std::uint8_t> commands;
    // Remainder of the last rational tick conversion, in 1/3125 sample (Gal and AgiV1 only).
    std::uint32_t sample_carry = 0;
    // Ticks not yet written as waits. Decoders add to it directly; 64 bits so that no sum of
    // ticks overflows.
    std::int64_t pending_ticks = 0;
    // The last byte written on request with a 0x50 command (a re-sent latch does not count).
    std::uint8_t last_byte = 0;
    // The last latch byte offered to latch_differs, written or dropped.
    std::uint8_t current_latch = 0;
    // Slot 2r: low 7 bits of the last data byte of register r; slot 2r+1: low nibble of its
    // last latch byte. 0xFF marks a slot that holds nothing yet. Channel c's attenuation is in
    // slot 4c+3.
    std::array<std::uint8_t, 16> latch_cache{};
    // Sum of all samples written as waits.
    std::uint64_t total_samples = 0;
    // Most samples the sound may last: kMaxSamples for the run; a fuzz target lowers it to keep
    // each input's work small.
    std::uint64_t max_samples = kMaxSamples;
    // Set when a flush, or the total, would exceed max_samples: the run then fails, and
    // decoders may stop early since nothing more they do can be written.
    bool too_long = false;
};

// Empties the cache (every slot 0xFF) and sets current_latch to 0.
void latch_reset(PsgStream& stream);

// True when `byte` would change its register. A latch byte becomes current_latch in both modes;
// unless `compare_only`, the cache takes the byte's value.
bool latch_differs(PsgStream& stream, std::uint8_t byte, bool compare_only);

// Offers one SN76489 byte: dropped when unchanged, else written after the wait for the pending
// ticks, with the latch byte re-sent in front of a data byte when needed.
void psg_write(PsgStream& stream, std::uint8_t byte);

// Turns pending_ticks into wait commands (nothing when it is 0 or below).
void flush_ticks(PsgStream& stream);

}  // namespace converter
