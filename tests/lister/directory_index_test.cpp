/*
 * Checks the index built from the directories and the cursors that look patterns up in it, volume
 * by volume. Two tests share one scrambled set of directories: the first reads the sorted entries
 * directly, the second queries cursors with patterns that never fall. The last covers directories
 * without entries.
 */
#include "lister/directory_index.h"

#include <gtest/gtest.h>

#include <optional>

namespace lister {
namespace {

// Stands in the expected KindMatches for a kind that has no entry with the pattern; the slots
// follow kind order.
constexpr std::uint32_t X = kNoEntry;

agidata::DirectoryEntry pattern(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
    return agidata::DirectoryEntry{{b0, b1, b2}};
}

// Patterns differ in each of their three bytes and are given out of order; one pattern is held
// by two logic entries and a view entry; the sound directory's two leftover bytes count for
// nothing.
Directories scrambled_directories() {
    Directories directories;
    // Entries 0 to 4 read 010005, 000200, 010005, 000007 and 000200. Directory 1 stays empty, so
    // its slot is X in every match.
    directories[0] = {0x01, 0x00, 0x05, 0x00, 0x02, 0x00, 0x01, 0x00,
                      0x05, 0x00, 0x00, 0x07, 0x00, 0x02, 0x00};
    // FFFFFF is expected to stay in the index, as number 1 of kind 2.
    directories[2] = {0x00, 0x02, 0x00, 0xFF, 0xFF, 0xFF};
    directories[3] = {0x00, 0x00};
    return directories;
}

TEST(DirectoryIndex, OrdersEntriesByPatternKeepingKindAndNumberOrder) {
    DirectoryIndex index = build_directory_index(scrambled_directories());

    const std::uint32_t expected[][3] = {// pattern, kind, number
                                         {0x000007, 0, 3}, {0x000200, 0, 1}, {0x000200, 0, 4},
                                         {0x000200, 2, 0}, {0x010005, 0, 0}, {0x010005, 0, 2},
                                         {0xFFFFFF, 2, 1}};
    // Stops the test on a differing count, so the loop cannot read past expected.
    ASSERT_EQ(index.entries.size(), std::size(expected));
    for (std::size_t i = 0; i < index.entries.size(); ++i) {
        SCOPED_TRACE(i);
        // The pattern sits above the low 8 bits, which hold the kind: 000200 of kind 2 is
        // 0x00020002. Comparing these values therefore orders by pattern first, then kind.
        EXPECT_EQ(index.entries[i].pattern_and_kind >> 8, expected[i][0]);
        EXPECT_EQ(index.entries[i].pattern_and_kind & 0xFF, expected[i][1]);
        EXPECT_EQ(index.entries[i].number, expected[i][2]);
    }
}

TEST(DirectoryIndex, CursorGivesLowestNumberPerKindForRisingPatternsOfItsVolume) {
    DirectoryIndex index = build_directory_index(scrambled_directories());

    PatternCursor volume0 = patterns_of_volume(index, 0);
    // A miss below the first pattern must not move the cursor past 000007, which the next call
    // finds.
    EXPECT_EQ(next_matches(volume0, pattern(0x00, 0x00, 0x05)), std::nullopt);
    EXPECT_EQ(next_matches(volume0, pattern(0x00, 0x00, 0x07)), (KindMatches{3, X, X, X}));
    EXPECT_EQ(next_matches(volume0, pattern(0x00, 0x02, 0x00)), (KindMatches{1, X, 0, X}));
    // Asking again gives the same answer, so a match is not used up. Logic entries 1 and 4 both
    // hold 000200, and the lower number is given.
    EXPECT_EQ(next_matches(volume0, pattern(0x00, 0x02, 0x00)), (KindMatches{1, X, 0, X}));
    EXPECT_EQ(next_matches(volume0, pattern(0x00, 0x0F, 0x00)), std::nullopt);

    // The volume is the top four bits of the first byte: 010005 belongs to volume 0, and no entry
    // here belongs to volume 1.
    PatternCursor volume1 = patterns_of_volume(index, 1);
    EXPECT_EQ(next_matches(volume1, pattern(0x10, 0x00, 0x05)), std::nullopt);

    PatternCursor volume15 = patterns_of_volume(index, 15);
    EXPECT_EQ(next_matches(volume15, pattern(0xF0, 0x00, 0x05)), std::nullopt);
    EXPECT_EQ(next_matches(volume15, pattern(0xFF, 0xFF, 0xFF)), (KindMatches{X, X, 1, X}));
}

TEST(DirectoryIndex, EmptyDirectoriesGiveEmptyIndex) {
    DirectoryIndex index = build_directory_index(Directories{});
    EXPECT_TRUE(index.entries.empty());
    // A cursor over no entries must report no match, even for the lowest pattern.
    PatternCursor cursor = patterns_of_volume(index, 0);
    EXPECT_EQ(next_matches(cursor, pattern(0x00, 0x00, 0x00)), std::nullopt);
}

}  // namespace
}  // namespace lister
