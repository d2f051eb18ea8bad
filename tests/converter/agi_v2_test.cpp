#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "converter/decoders.h"
#include "converter/psg_stream.h"
#include "tests/converter/support/converter_run.h"

namespace {

using converter::Envelopes;
using converter::PsgStream;
using converter::SoundFormat;
using Bytes = std::vector<std::uint8_t>;

PsgStream fresh_stream() {
    return convertertest::fresh_stream(SoundFormat::AgiV2);
}

// The decoder's commands, with the ticks still pending at its end written by a last flush.
// `sound` is decoded from a buffer of exactly its size, so a read past it shows under ASan.
Bytes decode(const Bytes& sound, Envelopes envelopes) {
    PsgStream stream = fresh_stream();
    converter::decode_agi_v2(sound, envelopes, stream);
    converter::flush_ticks(stream);
    return stream.commands;
}

struct Note {
    std::uint16_t duration;
    std::uint8_t second_tone;
    std::uint8_t first_tone;
    std::uint8_t volume;
};

// A four-voice sound: the offsets, then each voice's notes followed by its end mark.
Bytes sound_of(const std::vector<std::vector<Note>>& voices) {
    Bytes sound(8, 0);
    for (std::size_t v = 0; v < 4; ++v) {
        sound[2 * v] = static_cast<std::uint8_t>(sound.size());
        sound[2 * v + 1] = static_cast<std::uint8_t>(sound.size() >> 8);
        for (const Note& note : voices[v]) {
            sound.insert(sound.end(), {static_cast<std::uint8_t>(note.duration),
                                       static_cast<std::uint8_t>(note.duration >> 8),
                                       note.second_tone, note.first_tone, note.volume});
        }
        sound.insert(sound.end(), {0xFF, 0xFF});
    }
    return sound;
}

const Bytes kWorkedExample{0x08, 0x00, 0x0F, 0x00, 0x11, 0x00, 0x13, 0x00, 0x03,
                           0x00, 0x0A, 0x85, 0x92, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                           0xFF, 0x02, 0x00, 0x00, 0xE5, 0xF4, 0xFF, 0xFF};

// What the run does after the decoder with loop off and no end ticks: closing silence, last
// flush, end command.
Bytes decode_and_close(const Bytes& sound, Envelopes envelopes) {
    PsgStream stream = fresh_stream();
    converter::decode_agi_v2(sound, envelopes, stream);
    for (std::uint8_t silence : {0x9F, 0xBF, 0xDF, 0xFF}) converter::psg_write(stream, silence);
    converter::flush_ticks(stream);
    stream.commands.push_back(0x66);
    return stream.commands;
}

TEST(AgiV2Decoder, WorkedExampleWithoutEnvelopes) {
    const Bytes expected{0x50, 0x85, 0x50, 0x0A, 0x50, 0x92, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xE5,
                         0x50, 0xF4, 0x62, 0x62, 0x50, 0xFF, 0x62, 0x50, 0x9F, 0x62, 0x66};
    EXPECT_EQ(decode_and_close(kWorkedExample, Envelopes::Off), expected);
}

TEST(AgiV2Decoder, WorkedExampleWithAgiV2Envelope) {
    const Bytes expected{0x50, 0x85, 0x50, 0x0A, 0x50, 0x90, 0x50, 0xBF, 0x50,
                         0xDF, 0x50, 0xE5, 0x50, 0xF2, 0x62, 0x50, 0xF1, 0x62,
                         0x50, 0xFF, 0x62, 0x50, 0x9F, 0x62, 0x66};
    EXPECT_EQ(decode_and_close(kWorkedExample, Envelopes::AgiV2), expected);
}

struct Case {
    std::string name;
    Bytes sound;
    Envelopes envelopes;
    Bytes expected;  // commands, with a last flush of the pending ticks
};

// Test listings name a case rather than dump its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class AgiV2Cases : public ::testing::TestWithParam<Case> {};

TEST_P(AgiV2Cases, WritesExactly) {
    EXPECT_EQ(decode(GetParam().sound, GetParam().envelopes), GetParam().expected);
}

const Bytes kAllSilent{0x50, 0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x62};

INSTANTIATE_TEST_SUITE_P(
    Cases, AgiV2Cases,
    ::testing::Values(
        Case{"AllVoicesEndAtOnce", sound_of({{}, {}, {}, {}}), Envelopes::AgiV2, kAllSilent},
        // The note of duration 0 makes its tone writes; the next note is read in the same
        // pass, and the one envelope write is for that next note (4 - 2 = 2).
        Case{"DurationZeroWithEnvelope",
             sound_of({{{0, 0x0A, 0x85, 0x93}, {2, 0x0B, 0x86, 0x94}}, {}, {}, {}}),
             Envelopes::AgiV2,
             {0x50, 0x85, 0x50, 0x0A, 0x50, 0x86, 0x50, 0x0B, 0x50, 0x92, 0x50, 0xBF,
              0x50, 0xDF, 0x50, 0xFF, 0x62, 0x50, 0x91, 0x62, 0x50, 0x9F, 0x62}},
        Case{"DurationZeroWithoutEnvelope",
             sound_of({{{0, 0x0A, 0x85, 0x93}, {2, 0x0B, 0x86, 0x94}}, {}, {}, {}}),
             Envelopes::Off,
             {0x50, 0x85, 0x50, 0x0A, 0x50, 0x93, 0x50, 0x86, 0x50, 0x0B, 0x50, 0x94,
              0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x62, 0x62, 0x50, 0x9F, 0x62}},
        Case{"DurationOneLastsOnePass",
             sound_of({{{1, 0x0A, 0x85, 0x92}, {1, 0x0B, 0x86, 0x93}}, {}, {}, {}}),
             Envelopes::Off,
             {0x50, 0x85, 0x50, 0x0A, 0x50, 0x92, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF,
              0x62, 0x50, 0x86, 0x50, 0x0B, 0x50, 0x93, 0x62, 0x50, 0x9F, 0x62}},
        // Voices 0 to 2 write first then second tone byte; voice 3 only its first.
        Case{"ToneBytesOfEachVoice",
             sound_of({{{1, 0x05, 0x81, 0x90}},
                       {{1, 0x06, 0xA2, 0xB1}},
                       {{1, 0x07, 0xC3, 0xD2}},
                       {{1, 0x33, 0xE4, 0xF3}}}),
             Envelopes::Off,
             {0x50, 0x81, 0x50, 0x05, 0x50, 0x90, 0x50, 0xA2, 0x50, 0x06, 0x50,
              0xB1, 0x50, 0xC3, 0x50, 0x07, 0x50, 0xD2, 0x50, 0xE4, 0x50, 0xF3,
              0x62, 0x50, 0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x62}},
        // A resource shorter than 8 bytes: offsets that cannot be read end their voices.
        Case{"ThreeByteResource", {0x08, 0x00, 0x0A}, Envelopes::AgiV2, kAllSilent},
        Case{"FiveByteResource", {0x08, 0x00, 0x05, 0x00, 0x00}, Envelopes::Off, kAllSilent},
        Case{"OffsetsOutsideTheData",
             {0x08, 0x00, 0xFF, 0xFF, 0x09, 0x00, 0x0A, 0x00, 0xFF, 0xFF},
             Envelopes::Off,
             kAllSilent},
        // Voice 0's notes run to the end of the data without an end mark.
        Case{"VoiceWithoutEndMark",
             {0x0E, 0x00, 0x08, 0x00, 0x0A, 0x00, 0x0C, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
              0x02, 0x00, 0x0A, 0x85, 0x92},
             Envelopes::Off,
             {0x50, 0x85, 0x50, 0x0A, 0x50, 0x92, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x62, 0x62,
              0x50, 0x9F, 0x62}},
        // A note cut short after 4 bytes, and one after 1 byte: nothing of it is written.
        Case{"NoteCutShort",
             {0x08, 0x00, 0x0C, 0x00, 0x0C, 0x00, 0x0C, 0x00, 0xFF, 0xFF, 0x0A, 0x85, 0x02, 0x00,
              0x0A, 0x85},
             Envelopes::AgiV2,
             {0x50, 0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x62}},
        Case{"DurationCutShort",
             {0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x02},
             Envelopes::Off,
             kAllSilent}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(AgiV2Decoder, EnvelopeFlagLeavesToneBytesSilenceAndTimingAlone) {
    const Bytes sound = sound_of({{{3, 0x0A, 0x85, 0x9F}, {2, 0x0B, 0x86, 0x9F}},
                                  {{5, 0x01, 0xA1, 0xBF}},
                                  {},
                                  {{1, 0x00, 0xE5, 0xFF}}});
    EXPECT_EQ(decode(sound, Envelopes::AgiV3), decode(sound, Envelopes::Off));
}

// --- Envelope runs -------------------------------------------------------------------------

// Channel 0's attenuation during each tick of an AGI v2/v3 command stream that sets it only with
// latch bytes (one tick is 735 samples).
std::vector<int> channel0_attenuation_per_tick(const Bytes& commands) {
    std::vector<int> ticks;
    int attenuation = -1;
    std::uint32_t samples = 0;
    auto close_wait = [&] {
        EXPECT_EQ(samples % 735, 0u);
        ticks.insert(ticks.end(), samples / 735, attenuation);
        samples = 0;
    };
    for (std::size_t i = 0; i < commands.size();) {
        if (commands[i] == 0x62) {
            samples += 735;
            i += 1;
        } else if (commands[i] == 0x61) {
            samples += commands[i + 1] | (commands[i + 2] << 8);
            i += 3;
        } else {
            close_wait();
            if ((commands[i + 1] & 0xF0) == 0x90) attenuation = commands[i + 1] & 0x0F;
            i += 2;
        }
    }
    close_wait();
    return ticks;
}

// A table from its runs of equal entries, as (value, count) pairs.
std::vector<int> table_from_runs(const std::vector<std::pair<int, int>>& runs) {
    std::vector<int> table;
    for (auto [value, count] : runs) table.insert(table.end(), count, value);
    return table;
}

const std::vector<int> kAgiV2Table = table_from_runs({{-2, 1},
                                                      {-3, 1},
                                                      {-2, 1},
                                                      {-1, 1},
                                                      {0, 2},
                                                      {1, 4},
                                                      {2, 8},
                                                      {3, 7},
                                                      {4, 4},
                                                      {5, 4},
                                                      {6, 5},
                                                      {7, 4},
                                                      {8, 4},
                                                      {9, 4},
                                                      {10, 4},
                                                      {11, 6},
                                                      {12, 6},
                                                      {13, 1}});
const std::vector<int> kAgiV3Table = table_from_runs({{-2, 1},
                                                      {-3, 1},
                                                      {-2, 1},
                                                      {-1, 1},
                                                      {0, 5},
                                                      {1, 6},
                                                      {2, 10},
                                                      {3, 8},
                                                      {4, 5},
                                                      {5, 5},
                                                      {6, 5},
                                                      {7, 4},
                                                      {8, 4},
                                                      {9, 4},
                                                      {10, 4},
                                                      {11, 6},
                                                      {12, 6},
                                                      {13, 1}});

struct EnvelopeCase {
    Envelopes envelopes;
    int attenuation;
    std::vector<int> first_ticks;  // the first ticks' attenuations, written out
};

void PrintTo(const EnvelopeCase& c, std::ostream* out) {
    *out << (c.envelopes == Envelopes::AgiV2 ? "AgiV2" : "AgiV3") << " table, attenuation "
         << c.attenuation;
}

class EnvelopeRuns : public ::testing::TestWithParam<EnvelopeCase> {};

// One note of 200 ticks on voice 0, then its end: the attenuation of every tick follows the
// table, entry by entry, and then its last entry.
TEST_P(EnvelopeRuns, FollowTheTable) {
    const EnvelopeCase& c = GetParam();
    const std::vector<int>& table = c.envelopes == Envelopes::AgiV2 ? kAgiV2Table : kAgiV3Table;
    const int duration = 200;
    const Bytes sound = sound_of(
        {{{duration, 0x0A, 0x85, static_cast<std::uint8_t>(0x90 | c.attenuation)}}, {}, {}, {}});

    std::vector<int> expected;
    for (int tick = 0; tick < duration; ++tick) {
        const int entry = table[std::min<std::size_t>(tick, table.size() - 1)];
        expected.push_back(c.attenuation == 15 ? 15 : std::clamp(c.attenuation + entry, 0, 15));
    }
    expected.push_back(15);  // the pass that reads the end mark

    const std::vector<int> ticks = channel0_attenuation_per_tick(decode(sound, c.envelopes));
    EXPECT_EQ(ticks, expected);
    ASSERT_GE(ticks.size(), c.first_ticks.size());
    EXPECT_TRUE(std::equal(c.first_ticks.begin(), c.first_ticks.end(), ticks.begin()));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, EnvelopeRuns,
    ::testing::Values(EnvelopeCase{Envelopes::AgiV2, 0, {0, 0, 0, 0, 0, 0, 1}},
                      EnvelopeCase{Envelopes::AgiV3, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
                      EnvelopeCase{Envelopes::AgiV2, 1, {0, 0, 0, 0, 1, 1, 2}},
                      EnvelopeCase{Envelopes::AgiV3, 1, {0, 0, 0, 0, 1, 1, 1, 1, 1, 2}},
                      EnvelopeCase{Envelopes::AgiV2, 14, {12, 11, 12, 13, 14, 14, 15}},
                      EnvelopeCase{Envelopes::AgiV3, 14, {12, 11, 12, 13, 14, 14, 14, 14, 14, 15}},
                      EnvelopeCase{Envelopes::AgiV2, 15, {15, 15, 15}},
                      EnvelopeCase{Envelopes::AgiV3, 15, {15, 15, 15}}));

// Attenuation 1 over 70 ticks reaches the last entry (13, giving 9E) in the 67th tick with the
// AGI v2.9xx table and in the 77th tick with the AGI v3 table.
TEST(AgiV2Decoder, LastEnvelopeEntryReachedOnTime) {
    const Bytes sound = sound_of({{{90, 0x0A, 0x85, 0x91}}, {}, {}, {}});
    const std::vector<int> v2 = channel0_attenuation_per_tick(decode(sound, Envelopes::AgiV2));
    const std::vector<int> v3 = channel0_attenuation_per_tick(decode(sound, Envelopes::AgiV3));
    EXPECT_EQ(std::find(v2.begin(), v2.end(), 14) - v2.begin(), 66);
    EXPECT_EQ(std::find(v3.begin(), v3.end(), 14) - v3.begin(), 76);
}

// --- The decoder against a plain pass-by-pass reading of the same sound ----------------------

// Makes one pass per tick, with no skipping: the reference for the decoder's output.
void reference_decode(const Bytes& data, const std::vector<int>& table, PsgStream& stream) {
    struct Voice {
        std::size_t position;
        std::uint8_t volume = 0x0F;
        std::size_t step = 0;
        std::uint16_t remaining = 0;
        bool active = true;
    };
    std::vector<Voice> voices;
    for (std::size_t v = 0; v < 4; ++v) {
        voices.push_back({data.size() >= 2 * v + 2
                              ? static_cast<std::size_t>(data[2 * v] | (data[2 * v + 1] << 8))
                              : data.size()});
    }
    auto any_active = [&] {
        return std::any_of(voices.begin(), voices.end(), [](const Voice& v) { return v.active; });
    };
    while (any_active()) {
        for (std::size_t v = 0; v < 4; ++v) {
            Voice& voice = voices[v];
            while (voice.active && voice.remaining == 0) {
                const std::size_t p = voice.position;
                const std::size_t left = p < data.size() ? data.size() - p : 0;
                const int duration = left >= 2 ? data[p] | (data[p + 1] << 8) : 0xFFFF;
                if (duration == 0xFFFF || left < 5) {
                    voice.active = false;
                    voice.volume = static_cast<std::uint8_t>(0x9F + 32 * v);
                    converter::psg_write(stream, voice.volume);
                    break;
                }
                voice.remaining = static_cast<std::uint16_t>(duration);
                converter::psg_write(stream, data[p + 3]);
                if (v != 3) converter::psg_write(stream, data[p + 2]);
                voice.volume = data[p + 4];
                voice.step = 0;
                voice.position += 5;
                if (table.empty()) converter::psg_write(stream, voice.volume);
            }
            if (!table.empty()) {
                const int attenuation = voice.volume & 0x0F;
                int shaped = 15;
                if (attenuation != 15) {
                    shaped = std::clamp(attenuation + table[voice.step], 0, 15);
                    voice.step = std::min(voice.step + 1, table.size() - 1);
                }
                converter::psg_write(stream,
                                     static_cast<std::uint8_t>((voice.volume & 0xF0) | shaped));
            }
            --voice.remaining;
        }
        stream.pending_ticks += 1;
    }
}

// Random sounds with short notes and arbitrary volume bytes, including ones that set another
// voice's channel or are data bytes, so that voices keep overwriting each other's registers.
Bytes random_sound(std::mt19937& random) {
    std::uniform_int_distribution<int> notes_per_voice(0, 12), duration(0, 150), byte(0, 255),
        pick(0, 9);
    std::vector<std::vector<Note>> voices(4);
    for (std::size_t v = 0; v < 4; ++v) {
        for (int n = notes_per_voice(random); n > 0; --n) {
            const std::uint8_t own_volume =
                static_cast<std::uint8_t>(0x90 + 32 * v + (byte(random) & 0x0F));
            const int kind = pick(random);
            const std::uint8_t volume = kind < 6   ? own_volume
                                        : kind < 9 ? static_cast<std::uint8_t>(0x90 | byte(random))
                                                   : static_cast<std::uint8_t>(byte(random));
            voices[v].push_back({static_cast<std::uint16_t>(duration(random)),
                                 static_cast<std::uint8_t>(byte(random) & 0x7F),
                                 static_cast<std::uint8_t>(0x80 + 32 * v + (byte(random) & 0x0F)),
                                 volume});
        }
    }
    Bytes sound = sound_of(voices);
    if (pick(random) == 0) sound.resize(byte(random) % sound.size());  // cut anywhere
    return sound;
}

TEST(AgiV2Decoder, SameOutputAsOnePassPerTick) {
    std::mt19937 random(1234);
    const std::vector<std::pair<Envelopes, std::vector<int>>> settings{
        {Envelopes::Off, {}}, {Envelopes::AgiV2, kAgiV2Table}, {Envelopes::AgiV3, kAgiV3Table}};
    for (int round = 0; round < 300; ++round) {
        const Bytes sound = random_sound(random);
        for (const auto& [envelopes, table] : settings) {
            PsgStream expected = fresh_stream();
            reference_decode(sound, table, expected);
            PsgStream actual = fresh_stream();
            converter::decode_agi_v2(sound, envelopes, actual);
            ASSERT_EQ(actual.commands, expected.commands) << "round " << round;
            ASSERT_EQ(actual.pending_ticks, expected.pending_ticks) << "round " << round;
            ASSERT_EQ(actual.current_latch, expected.current_latch) << "round " << round;
            ASSERT_EQ(actual.latch_cache, expected.latch_cache) << "round " << round;
        }
    }
}

// --- Long sounds -----------------------------------------------------------------------------

// Four voices of 20 notes of 65,534 ticks each: about six hours, well inside the sample count.
TEST(AgiV2Decoder, LongValidSound) {
    std::vector<std::vector<Note>> voices(4);
    for (std::size_t v = 0; v < 4; ++v) {
        for (int n = 0; n < 20; ++n) {
            voices[v].push_back({65534, static_cast<std::uint8_t>(n),
                                 static_cast<std::uint8_t>(0x80 + 32 * v),
                                 static_cast<std::uint8_t>(0x90 + 32 * v + n % 8)});
        }
    }
    const Bytes sound = sound_of(voices);
    for (Envelopes envelopes : {Envelopes::Off, Envelopes::AgiV2, Envelopes::AgiV3}) {
        PsgStream stream = fresh_stream();
        converter::decode_agi_v2(sound, envelopes, stream);
        converter::flush_ticks(stream);
        EXPECT_FALSE(stream.too_long);
        EXPECT_EQ(stream.total_samples, (20ull * 65534 + 1) * 735);
    }
}

// One voice of 13,000 equal notes of 65,534 ticks overflows the sample count. Without envelopes
// every byte after the first pass is dropped: all the ticks are still pending when the decoder
// returns, and the last flush refuses them. With envelopes every note writes, so the stream is
// refused while the decoder runs.
TEST(AgiV2Decoder, OverlongSoundIsTooLong) {
    std::vector<std::vector<Note>> voices(4);
    for (int n = 0; n < 13000; ++n) voices[0].push_back({65534, 0x0A, 0x85, 0x92});
    const Bytes sound = sound_of(voices);

    PsgStream plain = fresh_stream();
    converter::decode_agi_v2(sound, Envelopes::Off, plain);
    EXPECT_EQ(plain.pending_ticks, 13000ll * 65534 + 1);
    EXPECT_EQ(plain.total_samples, 0u);
    converter::flush_ticks(plain);
    EXPECT_TRUE(plain.too_long);

    PsgStream shaped = fresh_stream();
    converter::decode_agi_v2(sound, Envelopes::AgiV2, shaped);
    EXPECT_TRUE(shaped.too_long);
}

}  // namespace
