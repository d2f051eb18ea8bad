/*
 * Builds a MIDI file as one byte vector: write_midi puts the header, then put_track appends each
 * track in order. The helpers append to the shared `out`, so the order of calls is the order of
 * bytes; only a track's length field is filled in afterwards. The last tick and the running status
 * start afresh in each track.
 */
#include "midi/midi_file.h"

namespace midi {

namespace {

void put_big_endian(std::vector<std::uint8_t>& out, std::uint32_t value, int count) {
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void put_chunk_type(std::vector<std::uint8_t>& out, const char* type) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(type[i]));
}

// `last_tick` holds the latest tick reached so far and never goes back: ticks 10, 5, 20 are
// written as deltas 10, 0, 10.
void put_delta(std::vector<std::uint8_t>& out, std::uint64_t& last_tick, std::uint64_t tick) {
    // Times that go backwards are written as no time at all.
    const std::uint64_t delta = tick > last_tick ? tick - last_tick : 0;
    put_variable_length(out, static_cast<std::uint32_t>(delta < 0x0FFFFFFF ? delta : 0x0FFFFFFF));
    last_tick = tick > last_tick ? tick : last_tick;
}

void put_track(std::vector<std::uint8_t>& out, const Track& track) {
    put_chunk_type(out, "MTrk");
    const std::size_t length_at = out.size();
    // Holds the place of the chunk length, which is known only once the events are written.
    put_big_endian(out, 0, 4);
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    for (const Event& event : track.events) {
        put_delta(out, tick, event.tick);
        if (is_channel_message(event)) {
            if (event.status != running) out.push_back(event.status);
            running = event.status;
            out.push_back(event.data1 & 0x7F);
            const std::uint8_t kind = kind_of(event);
            if (kind != kProgramChange && kind != 0xD0) out.push_back(event.data2 & 0x7F);
            continue;
        }
        // A meta or system exclusive event ends running status, so the next channel message writes
        // its status byte even when it is the same as before.
        running = 0;
        out.push_back(event.status);
        if (event.status == kMeta) out.push_back(event.data1);
        const std::span<const std::uint8_t> payload = payload_of(track, event);
        put_variable_length(out, static_cast<std::uint32_t>(payload.size()));
        out.insert(out.end(), payload.begin(), payload.end());
    }
    put_delta(out, tick, track.end_tick);
    out.insert(out.end(), {kMeta, kMetaEndOfTrack, 0});
    // The length counts what follows the length field, so the field's own 4 bytes are taken off.
    const std::size_t length = out.size() - length_at - 4;
    for (int i = 0; i < 4; ++i) {
        out[length_at + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
    }
}

}  // namespace

// Groups of 7 bits are collected lowest first and written highest first, with the top bit set on
// all but the last: 200 gives groups 0x48 and 0x01, written as 81 48. The loop runs at least once,
// so 0 still takes one byte.
void put_variable_length(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0 && count < 4);
    while (count-- > 0)
        out.push_back(static_cast<std::uint8_t>(groups[count] | (count ? 0x80 : 0)));
}

std::vector<std::uint8_t> write_midi(const MidiFile& file) {
    std::vector<std::uint8_t> out;
    std::size_t estimate = 14;  // the header; then at most 4 bytes of time and 3 of message
    for (const Track& track : file.tracks) {
        estimate += 12 + 7 * track.events.size() + 5 * track.payloads.size() / 4;
    }
    out.reserve(estimate);
    put_chunk_type(out, "MThd");
    put_big_endian(out, 6, 4);
    put_big_endian(out, file.format, 2);
    put_big_endian(out, static_cast<std::uint32_t>(file.tracks.size()), 2);
    put_big_endian(out, file.ticks_per_quarter, 2);
    for (const Track& track : file.tracks) put_track(out, track);
    return out;
}

}  // namespace midi
