// Importing MIDI files as other programs write them: the voices a musician can predict, every
// compromise reported, times through the tempo map, the length limit, and the run's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "agidata/agi_sound.h"
#include "agimidi/messages.h"
#include "agimidi/report_line.h"
#include "agimidi/run.h"
#include "midi/midi_file.h"
#include "tests/agimidi/agimidi_support.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

using agimiditest::Bytes;

struct Note {
    std::uint64_t on;
    std::uint64_t off;
    std::uint8_t channel;  // 0-15
    std::uint8_t key;
    std::uint8_t velocity = 127;
};

// A format 1 file at 480 ticks a quarter and 120 beats a minute (16 MIDI ticks a sound tick),
// one track per entry of `tracks`.
midi::MidiFile file_of(const std::vector<std::vector<Note>>& tracks) {
    midi::MidiFile file;
    for (const std::vector<Note>& notes : tracks) {
        midi::Track track;
        for (const Note& note : notes) {
            track.events.push_back(
                midi::channel_message(note.on, 0x90 | note.channel, note.key, note.velocity));
            track.events.push_back(
                midi::channel_message(note.off, 0x80 | note.channel, note.key, 0));
        }
        std::stable_sort(
            track.events.begin(), track.events.end(),
            [](const midi::Event& a, const midi::Event& b) { return a.tick < b.tick; });
        file.tracks.push_back(std::move(track));
    }
    return file;
}

agimidi::ImportResult import(const midi::MidiFile& file,
                             const agimidi::ImportSettings& settings = {}) {
    return agimiditest::import_bytes(midi::write_midi(file), settings);
}

struct Heard {
    std::int64_t start;
    std::int64_t duration;
    std::uint16_t divider;
    bool operator==(const Heard&) const = default;
};

// The audible notes of one voice, with their start ticks.
std::vector<Heard> heard(const Bytes& resource, std::size_t voice) {
    const agidata::AgiSound sound = agidata::read_agi_sound(resource);
    std::vector<Heard> notes;
    std::int64_t tick = 0;
    for (const agidata::SoundNote& note : sound.voices[voice]) {
        if (agidata::attenuation(note) != 15) {
            notes.push_back({tick, note.duration,
                             static_cast<std::uint16_t>(voice == 3 ? agidata::noise_mode(note)
                                                                   : agidata::tone_divider(note))});
        }
        tick += note.duration;
    }
    return notes;
}

bool reported(const agimidi::ImportResult& result, const std::string& part) {
    return result.report.find(part) != std::string::npos;
}

// A4 = 440 Hz: divider 254 (3579545 / 32 / 254 = 440.4 Hz).
constexpr std::uint16_t kA4 = 254;

TEST(Import, HighestNotesTakeTheVoicesThenTheNewest) {
    // Four notes at once on one channel, then a fifth, higher, later; a sixth, lower, dropped.
    const midi::MidiFile file = file_of({{{0, 160, 0, 57},
                                          {0, 160, 0, 69},
                                          {0, 160, 0, 64},
                                          {0, 160, 0, 60},
                                          {80, 160, 0, 72},
                                          {96, 160, 0, 50}}});
    const agimidi::ImportResult result = import(file);
    ASSERT_TRUE(result.ok) << result.error;
    // 69, 64 and 60 sound; 57 is dropped; at tick 5, 72 takes 60's voice; 50 is dropped.
    EXPECT_TRUE(reported(result, "0.000 s: channel 1, A3 (57): dropped"));
    EXPECT_TRUE(reported(result, "0.000 s: channel 1, C4 (60): cut at 0.083 s"));
    EXPECT_TRUE(reported(result, "0.100 s: channel 1, D3 (50): dropped"));
    EXPECT_EQ(std::count(result.report.begin(), result.report.end(), '\n'), 3);
    EXPECT_EQ(heard(result.resource, 0), (std::vector<Heard>{{0, 10, kA4}}));
    EXPECT_EQ(heard(result.resource, 2).size(), 2u);  // C4 cut, then C5
    EXPECT_EQ(heard(result.resource, 2)[0].duration, 5);
    EXPECT_EQ(heard(result.resource, 2)[1].start, 5);
    EXPECT_EQ(heard(result.resource, 2)[1].duration, 5);
}

TEST(Import, VoiceMapAndDrums) {
    const midi::MidiFile file = file_of(
        {{{0, 32, 0, 69}, {0, 32, 1, 81}}, {{0, 32, 9, 38}, {32, 64, 9, 60}}, {{0, 16, 2, 45}}});
    agimidi::ImportSettings settings;
    settings.voices = agimidi::parse_voice_map("c2,-,t3,c10");
    ASSERT_TRUE(settings.voices);
    agimidi::ImportResult result = import(file, settings);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(heard(result.resource, 0), (std::vector<Heard>{{0, 2, 127}}));
    EXPECT_TRUE(heard(result.resource, 1).empty());
    EXPECT_EQ(heard(result.resource, 2), (std::vector<Heard>{{0, 1, 1017}}));
    // The snare is white noise at the middle rate; 60, in no table entry, takes the mode of the
    // nearest that is, 49: white noise following tone 3.
    EXPECT_EQ(heard(result.resource, 3), (std::vector<Heard>{{0, 2, 5}, {2, 2, 7}}));
    EXPECT_TRUE(reported(result, "channel 1, A4 (69): dropped, no voice of --voices plays it"));

    settings = {};
    settings.no_drums = true;
    result = import(file, settings);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(heard(result.resource, 3).empty());
    EXPECT_TRUE(reported(result, "2 percussion notes left out (--no-drums)"));
}

TEST(Import, TempoChangesRoundingAndOctaves) {
    // 96 ticks a quarter; from tick 96 on the tempo halves (a quarter takes a second).
    midi::MidiFile file = file_of({{{0, 96, 0, 69}, {96, 144, 0, 69}, {144, 150, 0, 30}}});
    file.ticks_per_quarter = 96;
    midi::Event tempo;
    tempo.tick = 96;
    tempo.status = midi::kMeta;
    tempo.data1 = midi::kMetaTempo;
    const std::uint8_t second_a_quarter[] = {0x0F, 0x42, 0x40};
    tempo = midi::with_payload(file.tracks[0], tempo, second_a_quarter);
    file.tracks[0].events.insert(file.tracks[0].events.begin() + 2, tempo);
    const agimidi::ImportResult result = import(file);
    ASSERT_TRUE(result.ok) << result.error;
    // 0.5 s, then half a second from 0.5 s; then 1/16 s (3.75 ticks: rounded) of a note two
    // octaves below the chip's range.
    const std::vector<Heard> notes = heard(result.resource, 0);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0], (Heard{0, 30, kA4}));
    EXPECT_EQ(notes[1], (Heard{30, 30, kA4}));
    EXPECT_EQ(notes[2].start, 60);
    EXPECT_EQ(notes[2].duration, 4);
    EXPECT_TRUE(reported(result,
                         "1 notes below A2 (45), the lowest pitch, raised by octaves; "
                         "the lowest was F#1 (30)"));
    EXPECT_TRUE(reported(result, "the largest change was 4.2 ms"));
}

TEST(Import, PitchBendVolumeAndRange) {
    // Range set to 12 semitones by RPN 0; a bend of +1 semitone halfway through; volume down.
    midi::MidiFile file = file_of({{{0, 64, 0, 69}}});
    std::vector<midi::Event>& events = file.tracks[0].events;
    events.insert(events.begin(),
                  {midi::channel_message(0, 0xB0, 101, 0), midi::channel_message(0, 0xB0, 100, 0),
                   midi::channel_message(0, 0xB0, 6, 12), midi::channel_message(0, 0xB0, 7, 127)});
    events.insert(events.end() - 1, {midi::channel_message(32, 0xE0, 0x2B, 0x45),
                                     midi::channel_message(48, 0xB0, 7, 64)});
    const agimidi::ImportResult result = import(file);
    ASSERT_TRUE(result.ok) << result.error;
    const agidata::AgiSound sound = agidata::read_agi_sound(result.resource);
    ASSERT_EQ(sound.voices[0].size(), 3u);
    EXPECT_EQ(agidata::tone_divider(sound.voices[0][0]), kA4);
    EXPECT_EQ(agidata::tone_divider(sound.voices[0][1]), 240);  // A#4, 466 Hz
    EXPECT_EQ(agidata::attenuation(sound.voices[0][1]), 0);
    EXPECT_EQ(agidata::attenuation(sound.voices[0][2]), 6);  // 40 log10(64/127) = -11.9 dB
}

TEST(Import, FromToAndTheLengthLimit) {
    std::vector<Note> notes;
    for (std::uint64_t i = 0; i < 14000; ++i) notes.push_back({i * 32, i * 32 + 16, 0, 60});
    const midi::MidiFile file = file_of({notes});
    agimidi::ImportResult result = import(file);
    EXPECT_FALSE(result.ok);
    // 14000 notes of a tick and 13999 rests of a tick: 140,011 bytes; 13,103 of them fit, the
    // next starting at tick 13103.
    EXPECT_NE(result.error.find("the sound would take 140011 bytes"), std::string::npos)
        << result.error;
    EXPECT_NE(result.error.find("it fits up to 218.383 s"), std::string::npos) << result.error;

    agimidi::ImportSettings settings;
    settings.from_seconds = 10;
    settings.to_seconds = 20;
    result = import(file, settings);
    ASSERT_TRUE(result.ok) << result.error;
    const std::vector<Heard> part = heard(result.resource, 0);
    ASSERT_EQ(part.size(), 300u);
    EXPECT_EQ(part.front().start, 0);
    EXPECT_EQ(part.back().start, 598);
}

TEST(Import, NoNotes) {
    const agimidi::ImportResult result = import(file_of({{}}));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "no notes");
}

// The run: names, messages, nothing written on failure, all or nothing.
TEST(ImportRun, WritesSndFilesAllOrNothing) {
    testsupport::WorkDir dir;
    const Bytes good = midi::write_midi(file_of({{{0, 16, 0, 69}}}));
    testsupport::write_file(dir.path / "SND.5.mid", good);
    testsupport::write_file(dir.path / "7.mid", good);
    Bytes smpte = good;
    smpte[12] = 0xE7;
    testsupport::write_file(dir.path / "8.mid", smpte);
    EXPECT_EQ(agimidi::run_agimidi({"import", "SND.5.mid", "7.mid", "8.mid"}), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "snd" / "SND.5"));
    EXPECT_EQ(agimidi::run_agimidi({"import", "SND.5.mid", "7.mid"}), 0);
    EXPECT_EQ(heard(testsupport::read_file(dir.path / "snd" / "SND.7"), 0),
              (std::vector<Heard>{{0, 1, kA4}}));
    EXPECT_TRUE(std::filesystem::exists(dir.path / "snd" / "SND.5"));
    EXPECT_EQ(agimidi::run_agimidi({"import", "tune.mid"}), 1);  // no number, and not there
    EXPECT_EQ(agimidi::run_agimidi({"import", "--to", "x", "7.mid"}), 1);

    // Export and import back through files.
    EXPECT_EQ(agimidi::run_agimidi({"-o", "midi", "snd/SND.7"}), 0);
    EXPECT_EQ(agimidi::run_agimidi({"import", "-o", "back", "midi/SND.7.mid"}), 0);
    EXPECT_EQ(testsupport::read_file(dir.path / "back"),
              testsupport::read_file(dir.path / "snd" / "SND.7"));
}

}  // namespace

TEST(ReportLine, FilledAsPrintfFillsIt) {
    // Times at the halves of the last digit, either side of them, negative, large and tiny.
    const double times[] = {0,      -0.0,     0.0005,  0.0015, 0.0025,  1.0625,  2.5 / 60,
                            1e-300, 123.4565, -0.0004, 7e15,   1.0 / 3, 59.9995, 1e300};
    for (const double time : times) {
        for (const int channel : {1, 10, 16}) {
            char expected[1024];
            std::snprintf(expected, sizeof expected, agimidi::text::kCut, time, channel, "A#4 (70)",
                          time * 7);
            std::string line;
            const agimidi::ReportValue values[] = {
                agimidi::report_value(time), agimidi::report_value(channel),
                agimidi::report_value("A#4 (70)"), agimidi::report_value(time * 7)};
            agimidi::append_report_line(line, agimidi::text::kCut, values);
            EXPECT_EQ(line, expected);
        }
        char expected[1024];
        std::snprintf(expected, sizeof expected, agimidi::text::kRounding, time, time);
        std::string line = "before: ";
        const agimidi::ReportValue values[] = {agimidi::report_value(time),
                                               agimidi::report_value(time)};
        agimidi::append_report_line(line, agimidi::text::kRounding, values);
        EXPECT_EQ(line, std::string("before: ") + expected);
    }
    // Times as an import gives them: ticks of 1/60 s and of the tempo's MIDI ticks.
    for (int tick = -3000; tick < 30000; ++tick) {
        for (const double time : {tick / 60.0, tick * 0.5 / 480, tick * 1.0009765625}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.3f s, %.1f ms", time, time);
            std::string line;
            const agimidi::ReportValue values[] = {agimidi::report_value(time),
                                                   agimidi::report_value(time)};
            agimidi::append_report_line(line, "%.3f s, %.1f ms", values);
            ASSERT_EQ(line, expected) << tick;
        }
    }
    char expected[1024];
    std::snprintf(expected, sizeof expected, agimidi::text::kDroppedDrums, std::size_t{12345});
    std::string line;
    const agimidi::ReportValue count[] = {agimidi::report_value(std::size_t{12345})};
    agimidi::append_report_line(line, agimidi::text::kDroppedDrums, count);
    EXPECT_EQ(line, expected);
}
