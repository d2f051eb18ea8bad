/*
 * Exercises the stream that collects VGM commands, calling its functions directly on a PsgStream.
 * A byte passed to psg_write is compared with the latch cache; if it changes nothing it is
 * dropped, otherwise the pending ticks are flushed as waits and the byte follows as a 0x50
 * command, sometimes behind a repeated latch. Callers add time by raising pending_ticks, and
 * flush_ticks turns it into samples, keeping the fraction in sample_carry and the sum in
 * total_samples. Ticks added after the last byte therefore need a flush_ticks call of their own.
 * Once too_long is set, further bytes are not appended.
 */
#include "converter/psg_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tests/converter/support/converter_run.h"

namespace {

using converter::PsgStream;
using converter::SoundFormat;
using Bytes = std::vector<std::uint8_t>;

using convertertest::fresh_stream;

// Ticks still pending after the last byte stay pending, since nothing is flushed here. A test
// raises pending_ticks between calls to place a wait between bytes.
void write_all(PsgStream& stream, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) {
        converter::psg_write(stream, byte);
    }
}

// The samples of every wait command in `commands` (which holds only 0x50, 0x61 and 0x62).
std::vector<std::uint32_t> waits_of(const Bytes& commands) {
    std::vector<std::uint32_t> waits;
    // Command lengths differ, so the branches advance i themselves: 2 bytes for 0x50, 1 for 0x62,
    // 3 for 0x61.
    for (std::size_t i = 0; i < commands.size();) {
        if (commands[i] == 0x50) {
            i += 2;
        } else if (commands[i] == 0x62) {
            waits.push_back(735);
            i += 1;
        } else if (commands[i] == 0x61) {
            waits.push_back(commands[i + 1] | (commands[i + 2] << 8));
            i += 3;
        } else {
            ADD_FAILURE() << "unexpected command " << int(commands[i]);
            break;
        }
    }
    return waits;
}

// 0xFF marks an empty slot. Slots hold a four-bit latch value or a data byte below 0x80, so no
// real value matches it and the first write after a reset goes through.
TEST(LatchReset, EmptiesEverySlotAndTheCurrentLatch) {
    PsgStream stream;
    stream.latch_cache.fill(3);
    stream.current_latch = 0x90;
    converter::latch_reset(stream);
    for (std::uint8_t slot : stream.latch_cache) {
        EXPECT_EQ(slot, 0xFF);
    }
    EXPECT_EQ(stream.current_latch, 0);
}

// Register r uses slot 2r for its data byte and slot 2r + 1 for the low four bits of its latch
// byte. 0x9F selects register (0x9F >> 4) & 7 = 1, so 0x0F lands in slot 3, while current_latch
// keeps the whole byte.
TEST(LatchDiffers, LatchByteFillsItsAttenuationSlot) {
    PsgStream stream = fresh_stream(SoundFormat::Gal);
    EXPECT_TRUE(converter::latch_differs(stream, 0x9F, false));
    EXPECT_EQ(stream.current_latch, 0x9F);
    EXPECT_EQ(stream.latch_cache[3], 0x0F);
    EXPECT_FALSE(converter::latch_differs(stream, 0x9F, false));
    EXPECT_TRUE(converter::latch_differs(stream, 0x90, false));
    EXPECT_EQ(stream.latch_cache[3], 0x00);
}

TEST(LatchDiffers, DataByteGoesToTheCurrentLatchRegister) {
    PsgStream stream = fresh_stream(SoundFormat::Gal);
    EXPECT_TRUE(converter::latch_differs(stream, 0xC3, false));  // register 4, tone 2 frequency
    // A byte below 0x80 names no register and goes to the one latched last: register 4, slot 8.
    EXPECT_TRUE(converter::latch_differs(stream, 0x25, false));
    EXPECT_EQ(stream.latch_cache[8], 0x25);
    EXPECT_EQ(stream.latch_cache[9], 0x03);
    EXPECT_FALSE(converter::latch_differs(stream, 0x25, false));
    EXPECT_TRUE(converter::latch_differs(stream, 0x26, false));
}

// A compare-only call answers without filling a slot, yet still moves current_latch, so 0x12 is
// then compared with slot 14 of register 7.
TEST(LatchDiffers, CompareOnlyLeavesTheCacheButTakesTheLatch) {
    PsgStream stream = fresh_stream(SoundFormat::Gal);
    EXPECT_TRUE(converter::latch_differs(stream, 0xF0, true));
    EXPECT_EQ(stream.current_latch, 0xF0);
    EXPECT_EQ(stream.latch_cache[15], 0xFF);
    EXPECT_TRUE(converter::latch_differs(stream, 0x12, true));
    EXPECT_EQ(stream.latch_cache[14], 0xFF);
}

TEST(PsgWrite, UnchangedByteWritesNothingAndDoesNotSplitTheWait) {
    PsgStream stream = fresh_stream(SoundFormat::AgiV2);
    write_all(stream, {0x9F});
    stream.pending_ticks += 1;
    write_all(stream, {0x9F});
    // The dropped byte flushed nothing, so this tick joins the next one and both come out together
    // in front of 0xBF.
    EXPECT_EQ(stream.pending_ticks, 1);
    stream.pending_ticks += 1;
    write_all(stream, {0xBF});
    EXPECT_EQ(stream.commands, (Bytes{0x50, 0x9F, 0x62, 0x62, 0x50, 0xBF}));
}

// The second 0x80 is unchanged and dropped. 0x06 would then follow the data byte 0x05 in the
// stream, so 0x80 is sent again before it, behind the flushed wait.
TEST(PsgWrite, LatchIsResentInFrontOfADataByteAfterAnotherData) {
    PsgStream stream = fresh_stream(SoundFormat::AgiV2);
    write_all(stream, {0x80, 0x05});
    stream.pending_ticks += 1;
    write_all(stream, {0x80, 0x06});
    EXPECT_EQ(stream.commands, (Bytes{0x50, 0x80, 0x50, 0x05, 0x62, 0x50, 0x80, 0x50, 0x06}));
    EXPECT_EQ(stream.last_byte, 0x06);
}

// 0x80 and 0x81 both select register 0. 0x81 changes slot 1 from 0 to 1 and is written; the second
// 0x05 finds slot 0 already at 5.
TEST(PsgWrite, UnchangedDataOfAnotherRegisterIsDropped) {
    PsgStream stream = fresh_stream(SoundFormat::Gal);
    write_all(stream, {0x80, 0x05, 0x81, 0x05});
    EXPECT_EQ(stream.commands, (Bytes{0x50, 0x80, 0x50, 0x05, 0x50, 0x81}));
}

// A wait does not count as a byte sent: the last one is still the latch 0x80, so the data byte can
// follow without a repeat.
TEST(PsgWrite, WaitBetweenLatchAndDataCausesNoResend) {
    PsgStream stream = fresh_stream(SoundFormat::AgiV2);
    write_all(stream, {0x80});
    stream.pending_ticks += 1;
    write_all(stream, {0x05});
    EXPECT_EQ(stream.commands, (Bytes{0x50, 0x80, 0x62, 0x50, 0x05}));
}

// current_latch is 0 in a fresh stream, which selects register 0, so the byte lands in slot 0.
TEST(PsgWrite, DataByteBeforeAnyLatchCountsAsRegisterZero) {
    PsgStream stream = fresh_stream(SoundFormat::Gal);
    write_all(stream, {0x05});
    EXPECT_EQ(stream.commands, (Bytes{0x50, 0x05}));
    EXPECT_EQ(stream.latch_cache[0], 0x05);
}

// The re-send happens even while current_latch is still 0.
TEST(PsgWrite, DataBytesWithoutLatchResendLatchZero) {
    PsgStream stream = fresh_stream(SoundFormat::Gal);
    write_all(stream, {0x05, 0x06});
    // 0x06 comes after a data byte, so the repeat rule sends current_latch as it stands, 0x00,
    // although that has no latch bit.
    EXPECT_EQ(stream.commands, (Bytes{0x50, 0x05, 0x50, 0x00, 0x50, 0x06}));
}

// A v2 tick is exactly 735 samples, so the carry stays 0. Two ticks are two one-byte 0x62
// commands, shorter than one three-byte 0x61; 90 ticks are 66,150 = 65,535 + 615 samples, and 615
// is 0x0267.
TEST(FlushTicks, AgiV2OneTwoThreeAndNinetyTicks) {
    struct Case {
        std::int64_t ticks;
        Bytes commands;
        std::uint64_t samples;
    };
    const Case cases[] = {
        {1, {0x62}, 735},
        {2, {0x62, 0x62}, 1470},
        {3, {0x61, 0x9D, 0x08}, 2205},
        {90, {0x61, 0xFF, 0xFF, 0x61, 0x67, 0x02}, 66150},
    };
    for (const Case& c : cases) {
        PsgStream stream = fresh_stream(SoundFormat::AgiV2);
        stream.pending_ticks = c.ticks;
        converter::flush_ticks(stream);
        EXPECT_EQ(stream.commands, c.commands) << c.ticks << " ticks";
        EXPECT_EQ(stream.total_samples, c.samples);
        EXPECT_EQ(stream.pending_ticks, 0);
        EXPECT_EQ(stream.sample_carry, 0u);
    }
}

TEST(FlushTicks, LongWaitsSplitIntoChunksOfAtMost65535) {
    PsgStream stream = fresh_stream(SoundFormat::AgiV2);
    stream.pending_ticks = 91;  // 66,885 samples = 65,535 + 1,350
    converter::flush_ticks(stream);
    EXPECT_EQ(stream.commands, (Bytes{0x61, 0xFF, 0xFF, 0x61, 0x46, 0x05}));
}

TEST(FlushTicks, ShortcutsAreTestedOnTheLastChunkOfALongWait) {
    // 4,370 ticks = 49 * 65,535 + 735 samples; 4,371 ticks = 49 * 65,535 + 1,470 samples.
    for (std::int64_t ticks : {std::int64_t{4370}, std::int64_t{4371}}) {
        PsgStream stream = fresh_stream(SoundFormat::AgiV2);
        stream.pending_ticks = ticks;
        converter::flush_ticks(stream);
        Bytes expected;
        for (int i = 0; i < 49; ++i) {
            expected.insert(expected.end(), {0x61, 0xFF, 0xFF});
        }
        // Testing just the whole wait for a shortcut would miss this: the remaining 735 samples
        // would become 0x61 0xDF 0x02.
        expected.push_back(0x62);
        if (ticks == 4371) {
            expected.push_back(0x62);
        }
        EXPECT_EQ(stream.commands, expected) << ticks << " ticks";
    }
}

// A tick is 7,569,408 / 3,125 samples: 2,422 with 658 left over. The remainder moves to the next
// flush, so on the fifth 2,632 + 658 = 3,290 passes 3,125, adds one sample and leaves 165.
TEST(FlushTicks, RationalCarryOverFiveOneTickFlushes) {
    for (SoundFormat format : {SoundFormat::Gal, SoundFormat::AgiV1}) {
        PsgStream stream = fresh_stream(format);
        const std::uint32_t expected_samples[] = {2422, 2422, 2422, 2422, 2423};
        const std::uint32_t expected_carry[] = {658, 1316, 1974, 2632, 165};
        for (int i = 0; i < 5; ++i) {
            const std::size_t before = stream.commands.size();
            const std::uint64_t total_before = stream.total_samples;
            stream.pending_ticks += 1;
            converter::flush_ticks(stream);
            ASSERT_EQ(stream.commands.size(), before + 3);
            EXPECT_EQ(stream.commands[before], 0x61);
            EXPECT_EQ(stream.commands[before + 1] | (stream.commands[before + 2] << 8),
                      int(expected_samples[i]));
            EXPECT_EQ(stream.total_samples - total_before, expected_samples[i]);
            EXPECT_EQ(stream.sample_carry, expected_carry[i]);
        }
        EXPECT_EQ(stream.commands, (Bytes{0x61, 0x76, 0x09, 0x61, 0x76, 0x09, 0x61, 0x76, 0x09,
                                          0x61, 0x76, 0x09, 0x61, 0x77, 0x09}));
    }
}

// Splitting a wait must not lose time: eight flushes of 2,422 and two of 2,423 samples make the
// same 24,222 as one flush. Without the carry they would make 24,220.
TEST(FlushTicks, TenOneTickFlushesEqualOneFlushOfTen) {
    PsgStream one_by_one = fresh_stream(SoundFormat::Gal);
    for (int i = 0; i < 10; ++i) {
        one_by_one.pending_ticks += 1;
        converter::flush_ticks(one_by_one);
    }
    PsgStream at_once = fresh_stream(SoundFormat::Gal);
    at_once.pending_ticks = 10;
    converter::flush_ticks(at_once);
    EXPECT_EQ(one_by_one.total_samples, 24222u);
    EXPECT_EQ(at_once.total_samples, 24222u);
    EXPECT_EQ(one_by_one.sample_carry, 330u);
    EXPECT_EQ(at_once.sample_carry, 330u);
    EXPECT_EQ(at_once.commands, (Bytes{0x61, 0x9E, 0x5E}));
}

TEST(FlushTicks, ZeroOrNegativePendingWritesNothing) {
    for (std::int64_t ticks : {std::int64_t{0}, std::int64_t{-5}}) {
        PsgStream stream = fresh_stream(SoundFormat::Gal);
        stream.pending_ticks = ticks;
        converter::flush_ticks(stream);
        EXPECT_TRUE(stream.commands.empty());
        // A negative count is not reset to 0, so the ticks owed are taken from later ones.
        EXPECT_EQ(stream.pending_ticks, ticks);
        EXPECT_EQ(stream.total_samples, 0u);
    }
}

TEST(FlushTicks, NegativePendingOffsetsLaterTicks) {
    PsgStream stream = fresh_stream(SoundFormat::AgiV2);
    stream.pending_ticks = -2;
    stream.pending_ticks += 3;
    converter::flush_ticks(stream);
    EXPECT_EQ(stream.commands, (Bytes{0x62}));
}

TEST(FlushTicks, TotalSamplesIsTheSumOfTheWaits) {
    PsgStream stream = fresh_stream(SoundFormat::AgiV1);
    std::uint8_t value = 0x90;
    for (int i = 1; i < 60; ++i) {
        stream.pending_ticks += i * 37;
        // The value alternates so that no write is dropped. The flushes cover 37 up to 2,183
        // ticks, all of them longer than one chunk of 65,535 samples.
        converter::psg_write(stream, value);
        value = static_cast<std::uint8_t>(value == 0x90 ? 0x91 : 0x90);
    }
    converter::flush_ticks(stream);
    std::uint64_t sum = 0;
    for (std::uint32_t wait : waits_of(stream.commands)) {
        sum += wait;
    }
    EXPECT_EQ(sum, stream.total_samples);
}

// Samples beyond the header's 32-bit fields mark the stream too long.
TEST(FlushTicks, OneFlushBeyondThirtyTwoBitsIsTooLong) {
    PsgStream stream = fresh_stream(SoundFormat::AgiV2);
    stream.pending_ticks = 5843493;  // 5,843,493 * 735 = 4,294,967,355 > 0xFFFFFFFF
    converter::flush_ticks(stream);
    EXPECT_TRUE(stream.too_long);
    // A refused flush leaves neither commands nor samples behind, not even the chunks that would
    // have fitted.
    EXPECT_TRUE(stream.commands.empty());
    EXPECT_EQ(stream.total_samples, 0u);
}

TEST(FlushTicks, LargestFlushThatFitsIsWritten) {
    PsgStream stream = fresh_stream(SoundFormat::AgiV2);
    stream.pending_ticks = 5843492;  // 4,294,966,620 samples, the most that fit
    converter::flush_ticks(stream);
    EXPECT_FALSE(stream.too_long);
    // 675 samples remain below the limit, less than the 735 that another tick needs.
    EXPECT_EQ(stream.total_samples, 4294966620u);
    std::uint64_t sum = 0;
    for (std::uint32_t wait : waits_of(stream.commands)) {
        sum += wait;
    }
    EXPECT_EQ(sum, stream.total_samples);
}

TEST(FlushTicks, RationalFlushBeyondThirtyTwoBitsIsTooLong) {
    // 1,773,160 ticks are 4,294,966,876 samples and fit; one more tick does not.
    PsgStream fits = fresh_stream(SoundFormat::Gal);
    fits.pending_ticks = 1773160;
    converter::flush_ticks(fits);
    EXPECT_FALSE(fits.too_long);
    EXPECT_EQ(fits.total_samples, 4294966876u);
    PsgStream too_long = fresh_stream(SoundFormat::Gal);
    too_long.pending_ticks = 1773161;
    converter::flush_ticks(too_long);
    EXPECT_TRUE(too_long.too_long);
}

TEST(FlushTicks, TotalBeyondThirtyTwoBitsIsTooLong) {
    PsgStream stream = fresh_stream(SoundFormat::Gal);
    stream.pending_ticks = 1000000;
    converter::flush_ticks(stream);
    ASSERT_FALSE(stream.too_long);
    stream.pending_ticks = 1000000;
    // A million ticks fit alone with 2,422,210,560 samples; two million, 4,844,421,120, do not.
    // The byte is what triggers the second flush.
    converter::psg_write(stream, 0x9F);
    EXPECT_TRUE(stream.too_long);
    // Nothing more reaches the stream once it is too long.
    const std::size_t size = stream.commands.size();
    converter::psg_write(stream, 0xBF);
    EXPECT_EQ(stream.commands.size(), size);
}

// 2^62 times 7,569,408 is a multiple of 2^64, so a plain 64-bit product would wrap to 0 and look
// like no wait at all. The limit has to be tested without relying on that product.
TEST(FlushTicks, HugeTickCountsDoNotOverflow) {
    PsgStream stream = fresh_stream(SoundFormat::Gal);
    stream.pending_ticks = std::int64_t{1} << 62;
    converter::flush_ticks(stream);
    EXPECT_TRUE(stream.too_long);
    EXPECT_TRUE(stream.commands.empty());
}

}  // namespace
