#include "lister/directory_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace lister {
namespace {

constexpr std::uint32_t X = kNoEntry;

agidata::DirectoryEntry pattern(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
    return agidata::DirectoryEntry{{b0, b1, b2}};
}

// Keys differ in each of their three bytes and are given out of order; a pattern held by two
// entries of one kind keeps the lower number; the sound directory's two leftover bytes count
// for nothing.
Directories scrambled_directories() {
    Directories directories;
    directories[0] = {0x01, 0x00, 0x05, 0x00, 0x02, 0x00, 0x01, 0x00, 0x05, 0x00, 0x00, 0x07};
    directories[2] = {0x00, 0x02, 0x00, 0xFF, 0xFF, 0xFF};
    directories[3] = {0x00, 0x00};
    return directories;
}

TEST(DirectoryIndex, HoldsEachPatternOnceInAscendingOrderWithLowestNumbers) {
    DirectoryIndex index = build_directory_index(scrambled_directories());

    ASSERT_EQ(index.patterns.size(), 4u);
    EXPECT_EQ(index.patterns[0].key, 0x000007u);
    EXPECT_EQ(index.patterns[0].numbers, (KindMatches{3, X, X, X}));
    EXPECT_EQ(index.patterns[1].key, 0x000200u);
    EXPECT_EQ(index.patterns[1].numbers, (KindMatches{1, X, 0, X}));
    EXPECT_EQ(index.patterns[2].key, 0x010005u);
    EXPECT_EQ(index.patterns[2].numbers, (KindMatches{0, X, X, X}));
    EXPECT_EQ(index.patterns[3].key, 0xFFFFFFu);
    EXPECT_EQ(index.patterns[3].numbers, (KindMatches{X, X, 1, X}));
}

TEST(DirectoryIndex, CursorFindsRisingPatternsOfItsVolumeOnly) {
    DirectoryIndex index = build_directory_index(scrambled_directories());

    PatternCursor volume0 = patterns_of_volume(index, 0);
    EXPECT_EQ(next_matches(volume0, pattern(0x00, 0x00, 0x05)), nullptr);
    const KindMatches* at7 = next_matches(volume0, pattern(0x00, 0x00, 0x07));
    ASSERT_NE(at7, nullptr);
    EXPECT_EQ((*at7)[0], 3u);
    const KindMatches* at200 = next_matches(volume0, pattern(0x00, 0x02, 0x00));
    ASSERT_NE(at200, nullptr);
    EXPECT_EQ((*at200)[2], 0u);
    EXPECT_EQ(next_matches(volume0, pattern(0x00, 0x0F, 0x00)), nullptr);

    PatternCursor volume15 = patterns_of_volume(index, 15);
    EXPECT_EQ(next_matches(volume15, pattern(0xF0, 0x00, 0x05)), nullptr);
    ASSERT_NE(next_matches(volume15, pattern(0xFF, 0xFF, 0xFF)), nullptr);
}

TEST(DirectoryIndex, EmptyDirectoriesGiveEmptyIndex) {
    DirectoryIndex index = build_directory_index(Directories{});
    EXPECT_TRUE(index.patterns.empty());
    PatternCursor cursor = patterns_of_volume(index, 0);
    EXPECT_EQ(next_matches(cursor, pattern(0x00, 0x00, 0x00)), nullptr);
}

}  // namespace
}  // namespace lister
