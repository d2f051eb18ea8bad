#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Standard MIDI Files (format 0 and 1, ticks per quarter note), read into memory and written
// from it. Written here rather than taken from a library: Debian has none that is kept and also
// builds for the static Windows programs, and the format is small.
namespace midi {

// Status bytes of the events that are not channel messages.
inline constexpr std::uint8_t kSysEx = 0xF0;
inline constexpr std::uint8_t kSysExContinued = 0xF7;
inline constexpr std::uint8_t kMeta = 0xFF;

// Meta event types read or written by the tools.
inline constexpr std::uint8_t kMetaTrackName = 0x03;
inline constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
inline constexpr std::uint8_t kMetaTempo = 0x51;
inline constexpr std::uint8_t kMetaTimeSignature = 0x58;
inline constexpr std::uint8_t kMetaSequencerSpecific = 0x7F;

// Channel message kinds: the high nibble of the status byte.
inline constexpr std::uint8_t kNoteOff = 0x80;
inline constexpr std::uint8_t kNoteOn = 0x90;
inline constexpr std::uint8_t kControlChange = 0xB0;
inline constexpr std::uint8_t kProgramChange = 0xC0;
inline constexpr std::uint8_t kPitchBend = 0xE0;

// One event at its absolute time in ticks. Channel messages keep their data bytes in `data1`
// and `data2`; meta events their type in `data1`; meta and system exclusive events their bytes
// in their track's `payloads` (see payload_of), so that an event stays small: a file of tens of
// thousands of notes reads in a few milliseconds.
struct Event {
    std::uint64_t tick = 0;
    std::uint32_t payload_at = 0;
    std::uint32_t payload_size = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
};

constexpr bool is_channel_message(const Event& event) {
    return event.status < kSysEx;
}
// A channel message: `status` holds the kind and the channel.
constexpr Event channel_message(std::uint64_t tick, std::uint8_t status, std::uint8_t data1,
                                std::uint8_t data2 = 0) {
    Event event;
    event.tick = tick;
    event.status = status;
    event.data1 = data1;
    event.data2 = data2;
    return event;
}
constexpr std::uint8_t kind_of(const Event& event) {
    return event.status & 0xF0;
}
constexpr std::uint8_t channel_of(const Event& event) {
    return event.status & 0x0F;
}

// A track's events in time order, without its end-of-track event, whose time is `end_tick`.
struct Track {
    std::vector<Event> events;
    std::vector<std::uint8_t> payloads;  // the bytes of its meta and system exclusive events
    std::uint64_t end_tick = 0;
};

// The bytes of a meta or system exclusive event of `track` (nothing for a channel message).
std::span<const std::uint8_t> payload_of(const Track& track, const Event& event);

// Keeps `payload` in the track's payloads and gives `event` pointing at it, to be put among the
// track's events.
Event with_payload(Track& track, Event event, std::span<const std::uint8_t> payload);

// Gives `event` pointing at the track's payload bytes from `from` to their end: for a payload
// appended to them in place.
Event with_payload_from(const Track& track, Event event, std::size_t from);

struct MidiFile {
    std::uint16_t format = 1;
    std::uint16_t ticks_per_quarter = 480;
    std::vector<Track> tracks;
};

// Where and why a file could not be read.
struct ReadError {
    std::size_t offset = 0;
    std::string message;
};

// Reads the whole file. Chunks other than tracks are skipped; running status is honoured (also
// across meta and system exclusive events, as some programs write it); a track may end without
// its end-of-track event. Refuses, with the offset of the fault: a file that is no Standard MIDI
// File or is cut short, a chunk whose length runs past the end, format 2, time in SMPTE frames,
// a running status with no status before it, a variable-length number of more than 4 bytes, and
// an event that runs past its track. Never reads outside `bytes`.
bool read_midi(std::span<const std::uint8_t> bytes, MidiFile& file, ReadError& error);

// Reads and checks the whole file as read_midi does, but keeps of the channel messages only
// those up to the tick that `last_tick` gives, asked once with the file read without any: the
// start of a long piece is read without holding all of it.
using LastTick = std::function<std::uint64_t(const MidiFile& without_channel_messages)>;
bool read_midi_up_to(std::span<const std::uint8_t> bytes, MidiFile& file, ReadError& error,
                     const LastTick& last_tick);

// The file's bytes: the header, then each track with its events' delta times, running status
// for channel messages, and its end-of-track event at the later of `end_tick` and its last
// event. Events must be in time order.
std::vector<std::uint8_t> write_midi(const MidiFile& file);

// Appends `value` (at most 0x0FFFFFFF) as a variable-length number.
void put_variable_length(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace midi
