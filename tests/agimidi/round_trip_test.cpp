// A sound made into MIDI and imported again is the same, byte for byte; and without the meta
// events that carry the stored notes, the standard events alone still give what the chip plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "agimidi/sound_tables.h"
#include "tests/agimidi/agimidi_support.h"
#include "tests/support/files.h"

namespace {

using agidata::AgiSound;
using agidata::plain_noise_note;
using agidata::plain_tone_note;
using agimiditest::Bytes;

void expect_round_trip(const Bytes& sound, const std::string& name) {
    SCOPED_TRACE(name);
    const agimidi::ImportResult result = agimiditest::through_midi(sound);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.resource, sound);
    // Nothing was dropped, cut or rounded.
    EXPECT_EQ(result.report, "");
}

TEST(RoundTrip, TheExamplesSounds) {
    std::size_t sounds = 0;
    for (const char* game : {"v2", "v3"}) {
        const std::filesystem::path folder =
            std::filesystem::path(EXAMPLES_DIR) / game / "expected" / "snd";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            expect_round_trip(testsupport::read_file(entry.path().string()), entry.path().string());
            ++sounds;
        }
    }
    EXPECT_GE(sounds, 4u);
}

// Every divider with every attenuation, in notes of every length from 0 up, over the three
// tone voices; the noise voice with every mode and attenuation.
TEST(RoundTrip, EveryDividerAttenuationAndNoiseMode) {
    AgiSound sound;
    for (std::uint16_t divider = 0; divider < 1024; ++divider) {
        const std::size_t voice = divider % 3;
        sound.voices[voice].push_back(
            plain_tone_note(voice, divider % 7, divider, static_cast<std::uint8_t>(divider % 16)));
    }
    for (std::uint8_t mode = 0; mode < 8; ++mode) {
        for (std::uint8_t attenuation = 0; attenuation < 16; ++attenuation) {
            sound.voices[3].push_back(plain_noise_note(attenuation + 1, mode, attenuation));
        }
    }
    expect_round_trip(agimiditest::sound_of(sound), "every divider");
}

TEST(RoundTrip, EdgeSounds) {
    const std::uint16_t longest = agidata::kLongestNote;
    AgiSound edges;
    edges.voices[0] = {plain_tone_note(0, 0, 100, 0),  plain_tone_note(0, longest, 100, 0),
                       plain_tone_note(0, 0, 100, 15), plain_tone_note(0, 3, 5, 15),
                       plain_tone_note(0, 2, 200, 15), plain_tone_note(0, 1, 1, 3)};
    edges.voices[2] = {plain_tone_note(2, 1, 1023, 0)};  // voice 1 empty, voices of other lengths
    edges.voices[3] = {plain_noise_note(longest, 3, 2), plain_noise_note(0, 7, 0)};
    expect_round_trip(agimiditest::sound_of(edges), "durations, silences, empty voice");
    expect_round_trip(agimiditest::sound_of(AgiSound{}), "no notes at all");

    // Bits the interpreter ignores, and latch bytes that name other channels.
    AgiSound odd;
    odd.voices[0] = {{10, 0xC5, 0x8F, 0x9F}, {10, 0x7F, 0xA0, 0xB3}, {4, 0x40, 0x00, 0x00}};
    odd.voices[3] = {{8, 0xAA, 0x04, 0xF1}, {8, 0xFF, 0xFF, 0xFF}};
    expect_round_trip(agimiditest::sound_of(odd), "ignored bits");

    // Layouts other than the plain one: no end marks, bytes after them, voices sharing notes,
    // offsets out of order or past the end.
    const Bytes plain = agimiditest::sound_of(edges);
    Bytes no_end(plain.begin(), plain.end() - 2);
    expect_round_trip(no_end, "last voice without its end mark");
    Bytes trailing = plain;
    trailing.insert(trailing.end(), {1, 2, 3});
    expect_round_trip(trailing, "bytes after the voices");
    Bytes shared = plain;
    shared[6] = shared[0];
    shared[7] = shared[1];
    expect_round_trip(shared, "noise voice reading voice 0's notes");
    Bytes past = plain;
    past[2] = 0xFF;
    past[3] = 0xFF;
    expect_round_trip(past, "an offset past the end");
    expect_round_trip(Bytes{8, 0}, "only the first offset");
}

TEST(RoundTrip, RandomSounds) {
    std::mt19937 random(29);
    for (int round = 0; round < 200; ++round) {
        AgiSound sound;
        for (std::size_t v = 0; v < 4; ++v) {
            const int notes = static_cast<int>(random() % 40);
            for (int n = 0; n < notes; ++n) {
                const std::uint32_t r = random();
                const std::uint16_t duration =
                    r % 5 == 0 ? static_cast<std::uint16_t>(random() % 65535) : r % 50;
                sound.voices[v].push_back({duration, static_cast<std::uint8_t>(random()),
                                           static_cast<std::uint8_t>(random()),
                                           static_cast<std::uint8_t>(random())});
            }
        }
        expect_round_trip(agimiditest::sound_of(sound), "random sound " + std::to_string(round));
    }
}

// Without the meta events the importer has only the standard events: every audible note comes
// back at its time with its divider (or noise mode) and attenuation, as the plain layout holds it.
TEST(RoundTrip, StandardEventsAloneKeepWhatTheChipPlays) {
    AgiSound sound;
    for (std::uint16_t divider = 8; divider < 1024; ++divider) {
        const std::size_t voice = divider % 3;
        sound.voices[voice].push_back(plain_tone_note(voice, 1 + divider % 5, divider,
                                                      static_cast<std::uint8_t>(divider % 15)));
        sound.voices[voice].push_back(plain_tone_note(voice, 2, 0, 15));
    }
    for (std::uint8_t mode = 0; mode < 8; ++mode) {
        sound.voices[3].push_back(plain_noise_note(3, mode, mode));
        sound.voices[3].push_back(plain_noise_note(2, 0, 15));
    }
    // Trailing silences are not events: drop them from what is expected.
    for (auto& voice : sound.voices) voice.pop_back();
    const Bytes bytes = agimiditest::sound_of(sound);
    const agimidi::ImportResult result = agimiditest::through_plain_midi(bytes);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.resource, bytes);
}

TEST(SoundTables, EveryAttenuationReadsBackFromItsVelocity) {
    for (std::uint8_t attenuation = 0; attenuation < 15; ++attenuation) {
        const std::uint8_t velocity = agimidi::velocity_of_attenuation(attenuation);
        EXPECT_EQ(agimidi::attenuation_of_decibels(agimidi::decibels_of_level(velocity)),
                  attenuation);
    }
    for (std::uint8_t mode = 0; mode < 8; ++mode) {
        EXPECT_EQ(agimidi::noise_mode_of_percussion(agimidi::percussion_of_noise_mode(mode)), mode);
    }
}

TEST(SoundTables, NoteAndBendPlayTheDividersFrequencyWithinACent) {
    for (std::uint16_t divider = 8; divider < 1024; ++divider) {
        const agimidi::MidiPitch pitch = agimidi::pitch_of_divider(divider);
        const double played = pitch.key + (pitch.bend - 8192) * 2.0 / 8192;
        EXPECT_NEAR(played, agimidi::note_number_of_divider(divider), 0.01) << divider;
        int octaves = 0;
        EXPECT_EQ(agimidi::divider_of_note_number(played, octaves), divider);
        EXPECT_EQ(octaves, 0);
    }
}

}  // namespace
