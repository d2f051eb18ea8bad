#include <cstdio>

#include "midi/midi_file.h"

namespace midi {

std::span<const std::uint8_t> payload_of(const Track& track, const Event& event) {
    if (event.payload_at > track.payloads.size() ||
        track.payloads.size() - event.payload_at < event.payload_size) {
        return {};
    }
    return std::span<const std::uint8_t>(track.payloads)
        .subspan(event.payload_at, event.payload_size);
}

Event with_payload(Track& track, Event event, std::span<const std::uint8_t> payload) {
    const std::size_t from = track.payloads.size();
    track.payloads.insert(track.payloads.end(), payload.begin(), payload.end());
    return with_payload_from(track, event, from);
}

Event with_payload_from(const Track& track, Event event, std::size_t from) {
    event.payload_at = static_cast<std::uint32_t>(from);
    event.payload_size = static_cast<std::uint32_t>(track.payloads.size() - from);
    return event;
}

namespace {

// A bounds-checked cursor over the file. The first fault sets `error` and every later read
// gives 0, so the caller checks `failed()` at the points where going on would matter.
struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::size_t end = 0;  // the end of the chunk being read
    ReadError& error;
    bool failed = false;

    std::size_t left() const { return at < end ? end - at : 0; }

    bool fail(std::size_t offset, std::string message) {
        if (!failed) error = {offset, std::move(message)};
        failed = true;
        return false;
    }

    // Called for every byte of the file: the check stays inline, the message is built out of line.
    std::uint8_t byte(const char* what) {
        if (!failed && at < end) [[likely]] {
            return bytes[at++];
        }
        return past_end(what);
    }

    [[gnu::noinline]] std::uint8_t past_end(const char* what) {
        if (!failed) fail(at, std::string("ends inside ") + what);
        return 0;
    }

    std::uint32_t big_endian(std::size_t count, const char* what) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i) value = (value << 8) | byte(what);
        return value;
    }

    std::uint32_t variable_length(const char* what) {
        const std::size_t start = at;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte(what);
            if (failed) return 0;
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return value;
        }
        fail(start, "a variable-length number of more than 4 bytes");
        return 0;
    }
};

std::string hex(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

// The number of data bytes that follow a channel message's status byte.
std::size_t data_bytes(std::uint8_t status) {
    const std::uint8_t kind = status & 0xF0;
    return kind == kProgramChange || kind == 0xD0 ? 1 : 2;
}

// What read_track keeps of a track: its channel messages or not, and no event after
// `last_tick` (the track is read only that far).
struct TrackPart {
    bool channel_messages = true;
    std::uint64_t last_tick = UINT64_MAX;
};

// The most bytes a channel message takes: a delta time of four bytes, its status and two data.
constexpr std::size_t kLongestMessage = 7;

// Reads the next event when it is a channel message that reads without fault (most are), and
// at least kLongestMessage bytes are left: its bytes are then not checked one by one. Reads
// nothing otherwise, for the reading that checks each byte and says what is wrong.
bool read_plain_message(Reader& reader, std::uint8_t& running, std::uint32_t& delta, Event& event) {
    const std::uint8_t* at = reader.bytes.data() + reader.at;
    std::size_t size = 0;
    std::uint32_t value = 0;
    do {
        if (size == 4) return false;
        value = (value << 7) | (at[size] & 0x7F);
    } while (at[size++] & 0x80);
    const bool has_status = at[size] >= 0x80;
    const std::uint8_t status = has_status ? at[size] : running;
    if (status == 0 || status >= kSysEx) return false;
    size += has_status;
    const std::size_t count = data_bytes(status);
    const std::uint8_t data1 = at[size];
    const std::uint8_t data2 = count == 2 ? at[size + 1] : 0;
    if (data1 >= 0x80 || data2 >= 0x80) return false;
    reader.at += size + count;
    running = status;
    delta = value;
    event.status = status;
    event.data1 = data1;
    event.data2 = data2;
    return true;
}

// Stores `event`, making room for the events that `left` bytes more may hold when there is none:
// most take three or four bytes. A track begins with a few events, often with long texts or
// data among them, so that its size says little until they are read.
void add_event(Track& track, const Event& event, std::size_t left) {
    std::vector<Event>& events = track.events;
    if (events.size() == events.capacity()) {
        events.reserve(events.empty() ? 16 : events.size() + left / 3 + 1);
    }
    events.push_back(event);
}

bool read_track(Reader& reader, Track& track, const TrackPart& part) {
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (reader.left() > 0) {
        Event event;
        std::uint32_t delta = 0;
        if (!reader.failed && reader.left() >= kLongestMessage &&
            read_plain_message(reader, running, delta, event)) {
            tick += delta;
            if (tick > part.last_tick) return true;
            event.tick = tick;
            if (part.channel_messages) add_event(track, event, reader.left());
            continue;
        }
        tick += reader.variable_length("an event's delta time");
        if (tick > part.last_tick) return !reader.failed;
        event.tick = tick;
        const std::size_t status_at = reader.at;
        std::uint8_t first = reader.byte("an event");
        if (reader.failed) return false;
        if (first < 0x80) {
            if (running == 0) {
                return reader.fail(status_at, "running status with no status byte before it");
            }
            event.status = running;
            --reader.at;  // the byte is the message's first data byte
        } else {
            event.status = first;
        }
        if (event.status < kSysEx) {
            running = event.status;
            const std::size_t count = data_bytes(event.status);
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t data_at = reader.at;
                const std::uint8_t value = reader.byte("a channel message");
                if (reader.failed) return false;
                if (value >= 0x80) {
                    return reader.fail(data_at,
                                       "status byte " + hex(value) + " where a data byte belongs");
                }
                (i == 0 ? event.data1 : event.data2) = value;
            }
            if (!part.channel_messages) continue;
        } else if (event.status == kMeta || event.status == kSysEx ||
                   event.status == kSysExContinued) {
            if (event.status == kMeta) event.data1 = reader.byte("a meta event");
            const std::size_t length_at = reader.at;
            const std::uint32_t length = reader.variable_length("an event's length");
            if (reader.failed) return false;
            if (length > reader.left()) {
                return reader.fail(length_at, "event length " + std::to_string(length) +
                                                  " runs past the end of its track");
            }
            event = with_payload(track, event, reader.bytes.subspan(reader.at, length));
            reader.at += length;
            if (event.status == kMeta && event.data1 == kMetaEndOfTrack) {
                track.end_tick = tick;
                return true;
            }
        } else {
            return reader.fail(status_at,
                               "status byte " + hex(event.status) + " does not belong in a file");
        }
        add_event(track, event, reader.left());
    }
    track.end_tick = tick;
    return !reader.failed;
}

// Reads the header and the track chunks, reading each track as `part` says; `chunks` gets
// where each track's bytes lie.
bool read_file(std::span<const std::uint8_t> bytes, MidiFile& file, ReadError& error,
               const TrackPart& part, std::vector<std::pair<std::size_t, std::size_t>>* chunks) {
    file = {};
    Reader reader{bytes, 0, bytes.size(), error};
    if (bytes.size() < 4 || bytes[0] != 'M' || bytes[1] != 'T' || bytes[2] != 'h' ||
        bytes[3] != 'd') {
        return reader.fail(0, "not a Standard MIDI File (no MThd chunk)");
    }
    reader.at = 4;
    const std::uint32_t header_length = reader.big_endian(4, "the header chunk");
    if (reader.failed) return false;
    if (header_length < 6) {
        return reader.fail(
            4, "header chunk length " + std::to_string(header_length) + " is shorter than 6");
    }
    if (header_length > reader.left()) {
        return reader.fail(
            4, "chunk length " + std::to_string(header_length) + " runs past the end of the file");
    }
    const std::size_t header_end = reader.at + header_length;
    const std::uint32_t format = reader.big_endian(2, "the header chunk");
    const std::uint32_t track_count = reader.big_endian(2, "the header chunk");
    const std::uint32_t division = reader.big_endian(2, "the header chunk");
    if (format > 1) {
        return reader.fail(8, "format " + std::to_string(format) +
                                  " (independent sequences) is not supported; only 0 and 1");
    }
    if (division & 0x8000) {
        return reader.fail(12,
                           "time in SMPTE frames is not supported; only ticks per quarter note");
    }
    if (division == 0) return reader.fail(12, "0 ticks per quarter note");
    file.format = static_cast<std::uint16_t>(format);
    file.ticks_per_quarter = static_cast<std::uint16_t>(division);
    reader.at = header_end;
    while (file.tracks.size() < track_count) {
        const std::size_t chunk_at = reader.at;
        reader.end = bytes.size();
        if (reader.left() < 8) {
            return reader.fail(chunk_at, "the file ends after " +
                                             std::to_string(file.tracks.size()) + " of " +
                                             std::to_string(track_count) + " tracks");
        }
        const bool is_track = bytes[chunk_at] == 'M' && bytes[chunk_at + 1] == 'T' &&
                              bytes[chunk_at + 2] == 'r' && bytes[chunk_at + 3] == 'k';
        reader.at += 4;
        const std::uint32_t length = reader.big_endian(4, "a chunk header");
        if (length > reader.left()) {
            return reader.fail(chunk_at + 4, "chunk length " + std::to_string(length) +
                                                 " runs past the end of the file (" +
                                                 std::to_string(reader.left()) + " bytes left)");
        }
        reader.end = reader.at + length;
        if (is_track) {
            if (chunks) chunks->emplace_back(reader.at, reader.end);
            Track track;
            if (!read_track(reader, track, part)) return false;
            file.tracks.push_back(std::move(track));
        }
        reader.at = reader.end;
    }
    return true;
}

}  // namespace

bool read_midi(std::span<const std::uint8_t> bytes, MidiFile& file, ReadError& error) {
    return read_file(bytes, file, error, {}, nullptr);
}

bool read_midi_up_to(std::span<const std::uint8_t> bytes, MidiFile& file, ReadError& error,
                     const LastTick& last_tick) {
    // The whole file is checked, and its other events kept, before any channel message.
    MidiFile others;
    std::vector<std::pair<std::size_t, std::size_t>> chunks;
    if (!read_file(bytes, others, error, {false, UINT64_MAX}, &chunks)) {
        file = {};
        return false;
    }
    const TrackPart part{true, last_tick(others)};
    file = {};
    file.format = others.format;
    file.ticks_per_quarter = others.ticks_per_quarter;
    file.tracks.resize(others.tracks.size());
    for (std::size_t t = 0; t < chunks.size(); ++t) {
        Track& track = file.tracks[t];
        Reader reader{bytes, chunks[t].first, chunks[t].second, error};
        if (!read_track(reader, track, part)) return false;
        // The events after the part read: all but channel messages, as the first reading kept
        // them.
        const Track& rest = others.tracks[t];
        for (const Event& event : rest.events) {
            if (event.tick > part.last_tick) {
                track.events.push_back(with_payload(track, event, payload_of(rest, event)));
            }
        }
        track.end_tick = rest.end_tick;
    }
    return true;
}

}  // namespace midi
