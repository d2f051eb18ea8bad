/*
 * Pins down the byte layout of three-byte directory entries and of record headers. Entries go
 * through table cases in both directions, split into volume and offset and then built again, while
 * a ten-byte directory checks where counting and indexing stop. Headers are parsed in both forms,
 * then with a wrong signature and with too few bytes.
 */
#include "agidata/directory_entry.h"

#include <gtest/gtest.h>

#include "agidata/record_header.h"

namespace {

using agidata::DirectoryEntry;

TEST(DirectoryEntry, VolumeAndOffsetComeMostSignificantPartFirst) {
    struct Case {
        DirectoryEntry entry;
        bool absent;
        unsigned volume;
        std::uint32_t offset;
    };
    const Case cases[] = {
        {{{0x00, 0x12, 0x34}}, false, 0, 0x1234},   {{{0x3F, 0xFF, 0xFF}}, false, 3, 0xFFFFF},
        {{{0xFF, 0xFF, 0xFF}}, true, 15, 0xFFFFF},  {{{0xFF, 0xFF, 0xFE}}, false, 15, 0xFFFFE},
        {{{0xC1, 0xA2, 0xB0}}, false, 12, 0x1A2B0},
    };
    // C1 A2 B0 splits after its first hex digit: C is volume 12, and 1 A2 B0 is offset 0x1A2B0.
    // Volume 15 alone does not mean absent, as FF FF FE shows.
    for (const Case& c : cases) {
        EXPECT_EQ(agidata::is_absent(c.entry), c.absent);
        EXPECT_EQ(agidata::entry_volume(c.entry), c.volume);
        EXPECT_EQ(agidata::entry_offset(c.entry), c.offset);
        EXPECT_EQ(agidata::make_entry(c.volume, c.offset), c.entry);
    }
}

TEST(DirectoryEntry, LeftoverBytesAtTheEndAreNotAnEntry) {
    const std::uint8_t directory[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(agidata::entry_count(sizeof directory), 3u);
    ASSERT_TRUE(agidata::entry_at(directory, 2).has_value());
    // Entry 2 starts at byte 2 * 3 = 6 and holds 7, 8, 9. Entry 3 would start at byte 9, where a
    // single byte is left.
    EXPECT_EQ(agidata::entry_at(directory, 2)->bytes[2], 9);
    EXPECT_FALSE(agidata::entry_at(directory, 3).has_value());
    EXPECT_FALSE(agidata::entry_at({}, 0).has_value());
}

TEST(RecordHeader, BothFormsAndTheirRefusals) {
    const std::uint8_t short_form[] = {0x12, 0x34, 0x01, 0x00, 0x01};
    auto header = agidata::parse_record_header(short_form, agidata::HeaderForm::Short);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->length, 256);
    EXPECT_EQ(header->stored_length, 256);

    // Lengths are stored low byte first: 2C 01 is 0x012C = 300, and 78 00 is 120.
    const std::uint8_t long_form[] = {0x12, 0x34, 0x82, 0x2C, 0x01, 0x78, 0x00};
    header = agidata::parse_record_header(long_form, agidata::HeaderForm::Long);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->length, 300);
    EXPECT_EQ(header->stored_length, 120);
    EXPECT_TRUE(agidata::picture_compressed(*header));

    const std::uint8_t wrong_signature[] = {0x12, 0x35, 0x01, 0x00, 0x01};
    EXPECT_FALSE(agidata::parse_record_header(wrong_signature, agidata::HeaderForm::Short));
    EXPECT_FALSE(agidata::parse_record_header(short_form, agidata::HeaderForm::Long));
    EXPECT_FALSE(agidata::parse_record_header({short_form, 4}, agidata::HeaderForm::Short));
}

}  // namespace
