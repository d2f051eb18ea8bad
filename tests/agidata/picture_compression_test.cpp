#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "agidata/picture_compress.h"
#include "agidata/picture_expand.h"
#include "tests/support/files.h"
#include "tests/support/sample_data.h"

namespace {

using testsupport::Bytes;

// Expands into an output of exactly `limit` bytes, so that the sanitizers see any write past it,
// from a copy of `stored` of exactly its size, so that they see any read past it.
Bytes expand(const Bytes& stored, std::size_t limit) {
    Bytes input(stored);
    Bytes output(limit);
    std::size_t written = agidata::picture_expand(input, output);
    EXPECT_LE(written, limit);
    output.resize(written);
    return output;
}

TEST(PictureCompression, PublishedExampleBothWays) {
    const Bytes picture = {0xF0, 0x06, 0xF8, 0x12, 0x45, 0xF0, 0x07, 0xF2, 0x05, 0xF8, 0x14, 0x67};
    const Bytes stored = {0xF0, 0x6F, 0x81, 0x24, 0x5F, 0x07, 0xF2, 0x5F, 0x81, 0x46, 0x70};
    EXPECT_EQ(agidata::picture_compress(picture), stored);
    EXPECT_EQ(expand(stored, picture.size()), picture);
}

TEST(PictureCompression, ExpansionCases) {
    struct Case {
        std::string name;
        Bytes stored;
        std::size_t limit;
        Bytes expected;
    };
    const Case cases[] = {
        // Nibbles F0 5 FF F0 7: the last colour is the last nibble, no padding.
        {"colour in the last nibble", {0xF0, 0x5F, 0xFF, 0x07}, 16, {0xF0, 0x05, 0xFF, 0xF0, 0x07}},
        // F0 then F2: two half-byte shifts put the stream back in step.
        {"two colours in a row",
         {0xF0, 0x3F, 0x24, 0xF6, 0x10},
         16,
         {0xF0, 0x03, 0xF2, 0x04, 0xF6, 0x10}},
        // A length reached in the middle of the stored bytes ends the expansion there.
        {"length reached early", {0xF0, 0x6F, 0x81, 0x24, 0x5F}, 3, {0xF0, 0x06, 0xF8}},
        // One nibble left where a whole byte is due: it is padding and yields nothing.
        {"odd nibble left", {0xF0, 0x6F, 0x81, 0x20}, 16, {0xF0, 0x06, 0xF8, 0x12}},
        // A colour command at the end whose colour nibble is missing.
        {"colour missing", {0x12, 0xF0}, 16, {0x12, 0xF0}},
        {"nothing stored", {}, 16, {}},
        {"limit zero", {0x12, 0x34}, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(expand(c.stored, c.limit), c.expected) << c.name;
    }
}

TEST(PictureCompression, RefusesColoursThatDoNotFitANibble) {
    EXPECT_EQ(agidata::picture_compress(Bytes{0xF6, 0xF2, 0x10}), std::nullopt);
    EXPECT_EQ(agidata::picture_compress(Bytes{0xF0, 0xF0}), std::nullopt);
    // A colour command as the last byte has no colour to hold.
    EXPECT_EQ(agidata::picture_compress(Bytes{0x01, 0xF2}), (Bytes{0x01, 0xF2}));
}

TEST(PictureCompression, RoundTripOverSizesUpToTheLargest) {
    const Bytes largest = testsupport::compressible_picture(0xFFFF, 99);
    Bytes output(0xFFFF);
    // Every size up to 4,096, where every way a picture can end (in a colour, right after a
    // colour command, on an odd nibble) comes round many times, then a stride of a prime up to
    // the largest: the work grows with the square of the largest size.
    for (std::size_t size = 0; size <= largest.size(); size += size < 4096 ? 1 : 97) {
        std::span<const std::uint8_t> picture(largest.data(), size);
        std::optional<Bytes> stored = agidata::picture_compress(picture);
        ASSERT_TRUE(stored) << size;
        std::size_t written = agidata::picture_expand(*stored, {output.data(), size});
        ASSERT_EQ(written, size);
        ASSERT_TRUE(std::equal(picture.begin(), picture.end(), output.begin())) << size;
        if (size + 97 > largest.size() && size != largest.size()) size = largest.size() - 97;
    }
}

}  // namespace
