// The Standard MIDI File reader and writer: what other programs write reads back event for
// event, and every malformed file is refused with the offset of its fault.
#include "midi/midi_file.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the 14-byte MThd chunk, with its length field fixed at 6 and its three numbers high byte
// first. The format therefore sits at offset 8, the track count at 10 and the division at 12, and
// the first track chunk starts at 14; the offsets expected of malformed files rest on this layout.
// The track count is written as given, whatever chunks follow.
Bytes header(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) {
    return {'M',
            'T',
            'h',
            'd',
            0,
            0,
            0,
            6,
            static_cast<std::uint8_t>(format >> 8),
            static_cast<std::uint8_t>(format),
            static_cast<std::uint8_t>(tracks >> 8),
            static_cast<std::uint8_t>(tracks),
            static_cast<std::uint8_t>(division >> 8),
            static_cast<std::uint8_t>(division)};
}

// Takes the file by value, so one header can serve as the base of many cases. The header's track
// count stays as it was, so the caller must pass `header` the count it will end up with. After a
// bare header the chunk's length field is at offsets 18 to 21 and its first event byte at 22.
Bytes with_track(Bytes file, const Bytes& events) {
    const std::size_t length = events.size();
    file.insert(file.end(),
                {'M', 'T', 'r', 'k', static_cast<std::uint8_t>(length >> 24),
                 static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 8),
                 static_cast<std::uint8_t>(length)});
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

// Reads a hand-made file, checks selected events against their bytes, then uses the writer to
// check that nothing is lost on a round trip. Comparing events rather than bytes leaves the writer
// free to encode them differently from the input.
TEST(MidiRead, RunningStatusVelocityZeroMetaAndSysExRead) {
    // Note-on with running status, a note-on of velocity 0 as its end, a system exclusive
    // event, a text event, an unknown chunk skipped, a second track.
    Bytes file =
        with_track(header(1, 2, 96), {0x00, 0x90, 60,   100,  0x10, 64,   90,   0x81, 0x00, 60,
                                      0,    0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xFF, 0x01, 0x01,
                                      'x',  0x00, 64,   0,    0x00, 0xFF, 0x2F, 0x00});
    // The header counts 2 tracks and this chunk comes between them, so it must be stepped over by
    // its length of 2 without being taken for the second track.
    file.insert(file.end(), {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2});
    // This track has no end-of-track event. Its program change carries one data byte, and the
    // delta 0x83 0x60 is 3 * 128 + 96 = 480 ticks.
    file = with_track(file, {0x00, 0xC3, 5, 0x83, 0x60, 0xE3, 0x00, 0x40});
    midi::MidiFile read;
    midi::ReadError error;
    ASSERT_TRUE(midi::read_midi(file, read, error)) << error.message;
    EXPECT_EQ(read.ticks_per_quarter, 96);
    ASSERT_EQ(read.tracks.size(), 2u);
    const std::vector<midi::Event>& events = read.tracks[0].events;
    // The track's bytes hold seven events; the closing end-of-track event (0xFF 0x2F) is not kept
    // in the list.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[1].status, 0x90);
    EXPECT_EQ(events[1].data1, 64);
    EXPECT_EQ(events[1].tick, 16u);
    // The delta 0x81 0x00 is 128, added to the tick 16 of the event before it.
    EXPECT_EQ(events[2].tick, 144u);
    EXPECT_EQ(events[2].data2, 0);
    // The payload keeps the closing 0xF7 but neither the 0xF0 status nor the length byte.
    const std::span<const std::uint8_t> sysex = midi::payload_of(read.tracks[0], events[3]);
    EXPECT_EQ(Bytes(sysex.begin(), sysex.end()), (Bytes{0x7E, 0xF7}));
    EXPECT_EQ(events[5].status, 0x90);  // running status kept across the meta event
    EXPECT_EQ(read.tracks[1].events[1].tick, 480u);
    EXPECT_EQ(read.tracks[1].events[1].data2, 0x40);

    // Written again and read back, the events are the same.
    midi::MidiFile again;
    ASSERT_TRUE(midi::read_midi(midi::write_midi(read), again, error));
    ASSERT_EQ(again.tracks.size(), 2u);
    for (std::size_t t = 0; t < 2; ++t) {
        ASSERT_EQ(again.tracks[t].events.size(), read.tracks[t].events.size());
        for (std::size_t i = 0; i < read.tracks[t].events.size(); ++i) {
            const midi::Event& a = read.tracks[t].events[i];
            const midi::Event& b = again.tracks[t].events[i];
            // Payloads are looked up through the track each event belongs to, so they are compared
            // apart from the plain fields.
            const std::span<const std::uint8_t> x = midi::payload_of(read.tracks[t], a);
            const std::span<const std::uint8_t> y = midi::payload_of(again.tracks[t], b);
            EXPECT_EQ(std::tie(a.tick, a.status, a.data1, a.data2),
                      std::tie(b.tick, b.status, b.data1, b.data2));
            EXPECT_TRUE(std::equal(x.begin(), x.end(), y.begin(), y.end()));
        }
    }
}

TEST(MidiRead, MalformedFilesAreRefusedWithTheOffset) {
    const Bytes one = header(0, 1, 480);
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t offset;
        const char* message;
    };
    // Each offset points at the byte at fault, counted from the start of the file. In the running
    // status case, for example, the delta is at 22 and the stray data byte 60 at 23. A truncated
    // event is reported at the end of the data: 22 + 3 = 25.
    const Case cases[] = {
        {"no header", {'R', 'I', 'F', 'F'}, 0, "not a Standard MIDI File"},
        {"cut inside the header", Bytes(one.begin(), one.begin() + 10), 4, "runs past the end"},
        {"SMPTE time", header(0, 1, 0xE728), 12, "SMPTE"},
        {"format 2", header(2, 1, 96), 8, "format 2"},
        {"track missing", one, 14, "ends after 0 of 1 tracks"},
        {"chunk length past the end",
         [&] {
             Bytes b = with_track(one, {0x00, 0x90, 60, 100});
             // Offset 21 is the low byte of the chunk length, so the chunk claims 50 bytes where 4
             // follow.
             b[21] = 50;
             return b;
         }(),
         18, "chunk length 50 runs past the end of the file (4 bytes left)"},
        {"running status with no status", with_track(one, {0x00, 60, 100}), 23,
         "running status with no status byte"},
        {"variable-length number over 4 bytes", with_track(one, {0x81, 0x81, 0x81, 0x81, 0x01}), 22,
         "more than 4 bytes"},
        {"truncated event", with_track(one, {0x00, 0x90, 60}), 25, "ends inside a channel message"},
        {"meta length past the track", with_track(one, {0x00, 0xFF, 0x01, 0x09, 'a'}), 25,
         "event length 9 runs past the end of its track"},
        {"status byte in the data", with_track(one, {0x00, 0x90, 60, 0x90}), 25,
         "status byte 0x90 where a data byte belongs"},
        {"real-time byte", with_track(one, {0x00, 0xF8}), 23, "0xF8 does not belong"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        midi::MidiFile file;
        midi::ReadError error;
        EXPECT_FALSE(midi::read_midi(c.bytes, file, error));
        EXPECT_EQ(error.offset, c.offset) << error.message;
        // The table holds only a fragment of each message, while the offset has to match exactly.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(MidiRead, UpToATickKeepsEverythingButLaterChannelMessages) {
    // Two tracks of channel messages, meta and system exclusive events, at ticks 0 to 480.
    Bytes bytes =
        with_track(header(1, 2, 96), {0x00, 0x90, 60,   100,  0x10, 64,   90,   0x81, 0x00, 60,
                                      0,    0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xFF, 0x01, 0x01,
                                      'x',  0x00, 64,   0,    0x00, 0xFF, 0x2F, 0x00});
    bytes = with_track(bytes, {0x00, 0xC3, 5, 0x83, 0x60, 0xE3, 0x00, 0x40});
    midi::MidiFile whole;
    midi::ReadError error;
    ASSERT_TRUE(midi::read_midi(bytes, whole, error));
    // These are all the ticks at which the two tracks have channel messages, so each step lets in
    // more of them, from those at tick 0 to the whole file.
    for (const std::uint64_t last : {0u, 16u, 144u, 480u}) {
        SCOPED_TRACE(last);
        midi::MidiFile part;
        ASSERT_TRUE(midi::read_midi_up_to(bytes, part, error, [&](const midi::MidiFile& others) {
            // Asked with the file's other events only.
            for (const midi::Track& track : others.tracks) {
                for (const midi::Event& event : track.events) {
                    EXPECT_FALSE(midi::is_channel_message(event));
                }
            }
            return last;
        }));
        ASSERT_EQ(part.tracks.size(), 2u);
        for (std::size_t t = 0; t < 2; ++t) {
            std::vector<std::tuple<std::uint64_t, std::uint8_t, std::uint8_t, Bytes>> expected;
            std::vector<std::tuple<std::uint64_t, std::uint8_t, std::uint8_t, Bytes>> read;
            for (const midi::Event& e : whole.tracks[t].events) {
                // The limit is inclusive: with `last` at 16, the note-on at tick 16 stays and
                // those at 144 go. Meta and system exclusive events stay whatever their tick.
                if (midi::is_channel_message(e) && e.tick > last) continue;
                const std::span<const std::uint8_t> p = midi::payload_of(whole.tracks[t], e);
                // Payloads are copied into vectors because spans have no equality operator.
                expected.emplace_back(e.tick, e.status, e.data1, Bytes(p.begin(), p.end()));
            }
            for (const midi::Event& e : part.tracks[t].events) {
                const std::span<const std::uint8_t> p = midi::payload_of(part.tracks[t], e);
                read.emplace_back(e.tick, e.status, e.data1, Bytes(p.begin(), p.end()));
            }
            EXPECT_EQ(read, expected);
            // Dropping later messages must not shorten the track: with `last` at 0 the second
            // track loses its message at tick 480 but keeps its end tick.
            EXPECT_EQ(part.tracks[t].end_tick, whole.tracks[t].end_tick);
        }
    }
    // A fault past the part kept is found all the same.
    bytes.insert(bytes.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 3, 0x83, 0x60, 0xF8});
    // Raises the low byte of the header's track count from 2 to 3, so the chunk just added counts
    // as a track. Its 0xF8 comes after a delta of 480.
    bytes[11] = 3;
    midi::MidiFile part;
    // The callback must not run when the file is refused. ADD_FAILURE doesn't leave the function,
    // so a value still has to be returned.
    EXPECT_FALSE(midi::read_midi_up_to(bytes, part, error, [](const midi::MidiFile&) {
        ADD_FAILURE() << "asked for a file that does not read";
        return std::uint64_t{0};
    }));
    EXPECT_NE(error.message.find("0xF8 does not belong"), std::string::npos) << error.message;
}

TEST(MidiWrite, VariableLengthNumbers) {
    // Seven bits go in each byte, highest group first, with the top bit set on all but the last:
    // 0x80 is 1 * 128 + 0, hence 0x81 0x00. The values sit at the edges where the length changes,
    // up to 0x0FFFFFFF, the largest that fits the four bytes the reader accepts.
    const std::pair<std::uint32_t, Bytes> cases[] = {{0, {0x00}},
                                                     {0x7F, {0x7F}},
                                                     {0x80, {0x81, 0x00}},
                                                     {0x3FFF, {0xFF, 0x7F}},
                                                     {0x200000, {0x81, 0x80, 0x80, 0x00}},
                                                     {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}}};
    for (const auto& [value, bytes] : cases) {
        Bytes out;
        midi::put_variable_length(out, value);
        EXPECT_EQ(out, bytes) << value;
    }
}

}  // namespace
