/*
 * Reads, writes and refuses object files: a 3-byte header, a table of 3-byte items and the names
 * they point at, plain or encrypted. Reader and writer are checked against each other: an
 * unchanged file must be written back to the same bytes, and an edited one must read back with its
 * edits. The refusal tests cover bytes that break the layout and files whose written form could
 * not be read again.
 */
#include "agidata/object_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// O1 and O2 of the format notes' examples: "?" (room 0), "key" (room 5), "?" (room 0, sharing
// item 0's name), 16 animated objects; encrypted and plain.
const Bytes kO1 = {0x48, 0x76, 0x79, 0x7a, 0x20, 0x44, 0x7e, 0x72, 0x62,
                   0x68, 0x6e, 0x41, 0x49, 0x69, 0x18, 0x45, 0x3d, 0x75};
// Table size 9, 16 animated objects, then a 16-bit offset and a room for each item. Offsets count
// from the end of the header, so 0x0b leads to byte 3 + 11 = 14, where "key" starts.
const Bytes kO2 = {0x09, 0x00, 0x10, 0x09, 0x00, 0x00, 0x0b, 0x00, 0x05,
                   0x09, 0x00, 0x00, 0x3f, 0x00, 0x6b, 0x65, 0x79, 0x00};

TEST(ObjectFile, ReadsEncryptedAndPlainAndWritesThemBackByteForByte) {
    for (const Bytes* file : {&kO1, &kO2}) {
        const agidata::ObjectRead read = agidata::read_object_file(*file);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.file.encrypted, file == &kO1);
        EXPECT_EQ(read.file.animated_objects, 16);
        ASSERT_EQ(read.file.items.size(), 3u);
        EXPECT_EQ(read.file.items[0].name, "?");
        EXPECT_EQ(read.file.items[1].name, "key");
        EXPECT_EQ(read.file.items[1].room, 5);
        EXPECT_EQ(read.file.items[2].name, "?");
        const agidata::ObjectWrite write = agidata::write_object_file(read.file);
        ASSERT_TRUE(write.ok) << write.error;
        EXPECT_EQ(write.bytes, *file);
    }
}

TEST(ObjectFile, RenamedItemsReadBackAndEqualNamesAreStoredOnce) {
    agidata::ObjectFile file = agidata::read_object_file(kO1).file;
    file.items[1].name = "golden key";
    file.items[2].name = "golden key";
    file.trailing = {0xAA};
    const agidata::ObjectWrite write = agidata::write_object_file(file);
    ASSERT_TRUE(write.ok);
    // Table (9), "?" and "golden key" once each, the trailing byte.
    EXPECT_EQ(write.bytes.size(), 3u + 9 + 2 + 11 + 1);
    const agidata::ObjectRead back = agidata::read_object_file(write.bytes);
    ASSERT_TRUE(back.ok);
    EXPECT_TRUE(back.file.encrypted);
    EXPECT_EQ(back.file.items[1].name, "golden key");
    EXPECT_EQ(back.file.items[2].name, "golden key");
    // Items 1 and 2 now share one stored name, but each table entry keeps its own room.
    EXPECT_EQ(back.file.items[2].room, 0);
    EXPECT_EQ(back.file.trailing, Bytes{0xAA});
}

TEST(ObjectFile, MalformedFilesAreRefused) {
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"shorter than the header", {0x03, 0x00}},
        {"table size not a multiple of 3", {0x04, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x41, 0x00}},
        {"table past the end", {0x06, 0x00, 0x00, 0x06, 0x00, 0x00}},
        {"name offset into the table", {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41, 0x00}},
        {"name offset past the end", {0x03, 0x00, 0x00, 0x09, 0x00, 0x00, 0x41, 0x00}},
        {"name without its 00", {0x03, 0x00, 0x00, 0x03, 0x00, 0x00, 0x41, 0x42}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(agidata::read_object_file(c.bytes).ok) << c.what;
    }
    // 257 items of 3 bytes make a table of 771 bytes, which is 0x0303.
    Bytes too_many = {0x03, 0x03, 0x00};  // 257 items
    too_many.resize(3 + 771 + 2, 0);
    EXPECT_FALSE(agidata::read_object_file(too_many).ok);
}

TEST(ObjectFile, WritesThatCannotBeReadBackAreRefused) {
    agidata::ObjectFile nul;
    // The explicit length keeps the 00 inside the name. Since a stored name ends at its first 00,
    // this one would read back as "a".
    nul.items = {{std::string("a\0b", 3), 1}};
    EXPECT_FALSE(agidata::write_object_file(nul).ok);

    agidata::ObjectFile many;
    many.items.resize(257, {"x", 0});
    EXPECT_FALSE(agidata::write_object_file(many).ok);

    // Long names: encrypted, the first word would read as no larger than the file.
    agidata::ObjectFile large;
    large.encrypted = true;
    // The number at the end makes each name distinct, so none are shared and the file comes to
    // 41,293 bytes, while its offsets still fit 16 bits.
    for (int i = 0; i < 200; ++i)
        large.items.push_back({std::string(200, 'a' + i % 26) + std::to_string(i), 1});
    EXPECT_FALSE(agidata::write_object_file(large).ok);
    large.encrypted = false;
    const agidata::ObjectWrite plain = agidata::write_object_file(large);
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(agidata::read_object_file(plain.bytes).file.items.size(), 200u);

    // Names whose offsets pass 16 bits.
    agidata::ObjectFile offsets;
    // 250 items stay below the count refused above, so the offsets decide: the last would be
    // 76,336, past 65,535.
    for (int i = 0; i < 250; ++i)
        offsets.items.push_back({std::string(300, 'b') + std::to_string(i), 1});
    EXPECT_FALSE(agidata::write_object_file(offsets).ok);
}

}  // namespace
