#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "converter/decoders.h"
#include "converter/psg_stream.h"
#include "tests/converter/support/converter_run.h"

namespace {

using converter::PsgStream;
using converter::SoundFormat;
using Bytes = std::vector<std::uint8_t>;

PsgStream fresh_stream() {
    return convertertest::fresh_stream(SoundFormat::AgiV1);
}

// The decoder's commands, with the ticks still pending at its end written by a last flush.
// `sound` is decoded from a buffer of exactly its size, so a read past it shows under ASan.
Bytes decode(const Bytes& sound, bool fixstuck) {
    PsgStream stream = fresh_stream();
    converter::decode_agi_v1(sound, fixstuck, stream);
    converter::flush_ticks(stream);
    return stream.commands;
}

// What the run does after the decoder with loop off and no end ticks: closing silence, last
// flush, end command.
Bytes decode_and_close(const Bytes& sound, bool fixstuck) {
    PsgStream stream = fresh_stream();
    converter::decode_agi_v1(sound, fixstuck, stream);
    for (std::uint8_t silence : {0x9F, 0xBF, 0xDF, 0xFF}) converter::psg_write(stream, silence);
    converter::flush_ticks(stream);
    stream.commands.push_back(0x66);
    return stream.commands;
}

TEST(AgiV1Decoder, WorkedExampleWithoutRepair) {
    const Bytes sound{0x02, 0x81, 0x10, 0x92, 0x00, 0x81, 0x10, 0x00};
    const Bytes expected{0x50, 0x81, 0x50, 0x10, 0x50, 0x92, 0x61, 0xD8, 0x25,
                         0x50, 0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x66};
    EXPECT_EQ(decode_and_close(sound, false), expected);
}

TEST(AgiV1Decoder, WorkedExampleWithRepair) {
    const Bytes sound{0x02, 0x81, 0x10, 0x92, 0x00, 0x81, 0x10, 0x00};
    const Bytes expected{0x50, 0x81, 0x50, 0x10, 0x50, 0x92, 0x61, 0x76, 0x09, 0x50,
                         0x9F, 0x61, 0x76, 0x09, 0x50, 0x92, 0x61, 0xEC, 0x12, 0x50,
                         0x9F, 0x50, 0xBF, 0x50, 0xDF, 0x50, 0xFF, 0x66};
    EXPECT_EQ(decode_and_close(sound, true), expected);
}

struct Case {
    std::string name;
    Bytes sound;
    bool fixstuck;
    Bytes expected;  // commands, with a last flush of the pending ticks
};

// Test listings name a case rather than dump its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class AgiV1Cases : public ::testing::TestWithParam<Case> {};

TEST_P(AgiV1Cases, WritesExactly) {
    EXPECT_EQ(decode(GetParam().sound, GetParam().fixstuck), GetParam().expected);
}

// One tick is 2422 samples (61 76 09) in the first four flushes; two ticks in a first flush are
// 4844 (61 EC 12), in a third flush also 4844.
INSTANTIATE_TEST_SUITE_P(
    Cases, AgiV1Cases,
    ::testing::Values(
        Case{"EmptyResource", {}, true, {}}, Case{"OneByteResource", {0x05}, true, {}},
        Case{"TicksPerDelayZeroCountsAsOne",
             {0x00, 0x81, 0x00},
             false,
             {0x50, 0x81, 0x61, 0x76, 0x09}},
        Case{"DelaysInARowAddUp",
             {0x01, 0x81, 0x00, 0x00, 0x92},
             true,
             {0x50, 0x81, 0x61, 0xEC, 0x12, 0x50, 0x92}},
        // Two hits in one look-ahead: both channels fall silent one tick before the delay
        // ends and come back together, in the order of their pairs.
        Case{"TwoHitsOnDifferentChannels",
             {0x02, 0x81, 0x10, 0x92, 0xA1, 0x20, 0xB3, 0x00, 0x81, 0x10, 0xA1, 0x20, 0x00},
             true,
             {0x50, 0x81, 0x50, 0x10, 0x50, 0x92, 0x50, 0xA1, 0x50, 0x20,
              0x50, 0xB3, 0x61, 0x76, 0x09, 0x50, 0x9F, 0x50, 0xBF, 0x61,
              0x76, 0x09, 0x50, 0x92, 0x50, 0xB3, 0x61, 0xEC, 0x12}},
        // One tick per delay: the channel is silenced right at the start of the delay.
        Case{"OneTickPerDelay",
             {0x01, 0x81, 0x10, 0x92, 0x00, 0x81, 0x10},
             true,
             {0x50, 0x81, 0x50, 0x10, 0x50, 0x92, 0x50, 0x9F, 0x61, 0x76, 0x09, 0x50, 0x92}},
        // A channel already silent: the repair changes nothing.
        Case{"HitOnSilentChannel",
             {0x02, 0x81, 0x10, 0x9F, 0x00, 0x81, 0x10, 0x00},
             true,
             {0x50, 0x81, 0x50, 0x10, 0x50, 0x9F, 0x61, 0xD8, 0x25}},
        // No attenuation was ever written to channel 0: the hit is passed over, no byte with
        // the empty-slot mark is queued, and no tick moves.
        Case{"HitWithUnknownAttenuation",
             {0x02, 0x81, 0x10, 0x00, 0x81, 0x10, 0x00},
             true,
             {0x50, 0x81, 0x50, 0x10, 0x61, 0xD8, 0x25}},
        // The same channel hit twice in one look-ahead: restored once, to its attenuation from
        // before the repair, not left silent.
        Case{"SecondHitOnSameChannel",
             {0x02, 0x81, 0x10, 0x92, 0x00, 0x81, 0x10, 0x81, 0x10, 0x00},
             true,
             {0x50, 0x81, 0x50, 0x10, 0x50, 0x92, 0x61, 0x76, 0x09, 0x50, 0x9F, 0x61, 0x76, 0x09,
              0x50, 0x92, 0x61, 0xEC, 0x12}},
        // A look-ahead without hits leaves the latch as it was: the data byte after the delay
        // goes to channel 0's attenuation register, not to the register tested last.
        Case{"LookAheadWithoutHitsKeepsLatch",
             {0x01, 0x81, 0x10, 0x92, 0x00, 0x05, 0xA1, 0x20},
             true,
             {0x50, 0x81, 0x50, 0x10, 0x50, 0x92, 0x61, 0x76, 0x09, 0x50, 0x05, 0x50, 0xA1, 0x50,
              0x20}},
        // A latch byte followed by a latch byte, or by the delay, is never a hit.
        Case{"UnpairedLatchesAreNoHits",
             {0x02, 0x81, 0x10, 0x92, 0x00, 0x81, 0x92, 0x81, 0x00},
             true,
             {0x50, 0x81, 0x50, 0x10, 0x50, 0x92, 0x61, 0xD8, 0x25}},
        // A latch byte that is the last byte of the data is never paired.
        Case{"LatchAtEndOfData",
             {0x02, 0x81, 0x10, 0x92, 0x00, 0x81},
             true,
             {0x50, 0x81, 0x50, 0x10, 0x50, 0x92, 0x61, 0xEC, 0x12}},
        Case{"WithoutRepairNothingIsLookedAhead",
             {0x02, 0x81, 0x10, 0x92, 0xA1, 0x20, 0xB3, 0x00, 0x81, 0x10, 0xA1, 0x20, 0x00},
             false,
             {0x50, 0x81, 0x50, 0x10, 0x50, 0x92, 0x50, 0xA1, 0x50, 0x20, 0x50, 0xB3, 0x61, 0xD8,
              0x25}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// After a look-ahead with hits, a stretch that begins with a data byte sends it to the
// attenuation register of the channel restored last.
TEST(AgiV1Decoder, StretchStartingWithDataByteFollowsLastRestore) {
    const Bytes sound{0x01, 0x81, 0x10, 0x92, 0xA1, 0x20, 0xB3,
                      0x81, 0x00, 0x05, 0x81, 0x10, 0xA1, 0x20};
    PsgStream stream = fresh_stream();
    converter::decode_agi_v1(sound, true, stream);
    // Channel 1's attenuation (register 3) took the data byte 5; register 0's data is still 0x10.
    EXPECT_EQ(stream.latch_cache[2 * 3], 0x05);
    EXPECT_EQ(stream.latch_cache[0], 0x10);
}

}  // namespace
