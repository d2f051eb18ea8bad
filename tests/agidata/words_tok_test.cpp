/*
 * Reads two small vocabulary files, compares their words and writes them back, then edits one,
 * damages the other and tries words that cannot be stored. A file opens with 26 two-byte letter
 * offsets, high byte first, and its entries follow in sorted order. An entry is the number of
 * letters shared with the word before, the remaining letters as XOR 7F with the top bit set on the
 * last, and a two-byte group. The reader reports where the entries start as first_entry, and the
 * writer uses that to give back the same layout.
 */
#include "agidata/words_tok.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// W1 and W2 of the format notes' examples: a/0, anyword/1, door/5, doors/5, open/7, rol/9999,
// the entries at 52, and at 51 as in one real game.
const Bytes kW1 = {
    0x00, 0x34, 0x00, 0x00, 0x00, 0x00, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4c,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x53, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9e, 0x00, 0x00, 0x01, 0x11, 0x06, 0x08,
    0x10, 0x0d, 0x9b, 0x00, 0x01, 0x00, 0x1b, 0x10, 0x10, 0x8d, 0x00, 0x05, 0x04, 0x8c, 0x00,
    0x05, 0x00, 0x10, 0x0f, 0x1a, 0x91, 0x00, 0x07, 0x00, 0x0d, 0x10, 0x93, 0x27, 0x0f, 0x00,
};
// The entries start at 51, so the first entry's count byte is also the low byte of the "z" offset
// at 50 and 51. That works here because both are 0: no word starts with z, and a first entry
// shares no letters.
const Bytes kW2 = {
    0x00, 0x33, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4b,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x52, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9e, 0x00, 0x00, 0x01, 0x11, 0x06, 0x08, 0x10,
    0x0d, 0x9b, 0x00, 0x01, 0x00, 0x1b, 0x10, 0x10, 0x8d, 0x00, 0x05, 0x04, 0x8c, 0x00, 0x05,
    0x00, 0x10, 0x0f, 0x1a, 0x91, 0x00, 0x07, 0x00, 0x0d, 0x10, 0x93, 0x27, 0x0f, 0x00,
};

const std::vector<std::pair<std::string, unsigned>> kW1Words = {
    {"a", 0}, {"anyword", 1}, {"door", 5}, {"doors", 5}, {"open", 7}, {"rol", 9999}};

std::vector<std::pair<std::string, unsigned>> words_of(const agidata::WordsFile& file) {
    std::vector<std::pair<std::string, unsigned>> words;
    for (const auto& w : file.words) words.emplace_back(w.text, w.group);
    return words;
}

TEST(WordsTok, BothLayoutsReadByTheirOffsetsAndComeBackByteForByte) {
    for (const Bytes* file : {&kW1, &kW2}) {
        const agidata::WordsRead read = agidata::read_words_tok(*file);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(words_of(read.file), kW1Words);
        EXPECT_EQ(read.file.first_entry, file == &kW1 ? 52u : 51u);
        const agidata::WordsWrite write = agidata::write_words_tok(read.file);
        ASSERT_TRUE(write.ok) << write.error;
        EXPECT_EQ(write.bytes, *file);
    }
}

TEST(WordsTok, ChangedWordsAreSortedWithTheirLetterOffsets) {
    agidata::WordsFile file = agidata::read_words_tok(kW2).file;
    // A word starting with z: the 51 layout cannot hold it, the entries start at 52.
    file.words.push_back({"zebra", 12});
    file.words.push_back({"1st", 3});  // sorts before "a": reached through the "a" offset
    file.words.push_back({"pick up", 8});
    // The new words were added at the end, so "doors" is still at index 3.
    file.words.erase(file.words.begin() + 3);  // "doors"
    const agidata::WordsWrite write = agidata::write_words_tok(file);
    ASSERT_TRUE(write.ok) << write.error;
    const agidata::WordsRead back = agidata::read_words_tok(write.bytes);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.file.first_entry, 52u);
    const std::vector<std::pair<std::string, unsigned>> expected = {
        {"1st", 3},  {"a", 0},       {"anyword", 1}, {"door", 5},
        {"open", 7}, {"pick up", 8}, {"rol", 9999},  {"zebra", 12}};
    EXPECT_EQ(words_of(back.file), expected);
    // The "a" offset is the first entry, the "z" offset the last one's.
    EXPECT_EQ(write.bytes[0], 0x00);
    EXPECT_EQ(write.bytes[1], 52);
    const std::size_t z = (write.bytes[50] << 8) | write.bytes[51];
    EXPECT_EQ(write.bytes[z], 0);  // a new letter shares nothing
    EXPECT_EQ(write.bytes.back(), 0);
}

TEST(WordsTok, MalformedFilesAreRefused) {
    const auto changed = [](Bytes bytes, std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    // Losing three bytes takes the final 00 and the group of "rol", so the last entry has letters
    // but no group.
    Bytes cut = kW1;
    cut.resize(cut.size() - 3);
    Bytes no_end = kW1;
    no_end.back() = 0x01;
    // The changed offsets are low bytes: at 1 the "a" offset becomes 32, inside the table; at 7
    // the "d" offset becomes 66, one byte into the entry of "door" at 65. The count at 52 belongs
    // to the first entry, which has no word before it to share 3 letters with.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"shorter than the offsets", Bytes(40, 0)},
        {"no letter offset", Bytes(53, 0)},
        {"offset into the offsets", changed(kW1, 1, 0x20)},
        {"count longer than the previous word", changed(kW1, 52, 3)},
        {"entry cut by the end", cut},
        {"no final 00", no_end},
        {"offset at no entry", changed(kW1, 7, 0x42)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(agidata::read_words_tok(c.bytes).ok) << c.what;
    }
}

TEST(WordsTok, WordsTheFileCannotHoldAreRefused) {
    for (const char* word : {"", "caf\xE9", "{brace"}) {
        agidata::WordsFile file;
        file.words = {{"door", 5}, {word, 6}};
        EXPECT_FALSE(agidata::write_words_tok(file).ok) << word;
    }
    // The "y" offset passes 16 bits; the file as a whole may be longer than that.
    agidata::WordsFile big;
    // The digits stand before the common ending, so neighbours in sorted order can share only the
    // "a" and some digits. An entry then takes at least 1 + 7 + 2 = 10 bytes, and 9000 of them put
    // "yes" past 90000, above the 65535 an offset can hold.
    for (int i = 0; i < 9000; ++i) {
        std::string word = "a";
        word += std::to_string(i);
        word += "bcdefgh";
        big.words.push_back({word, static_cast<std::uint16_t>(i)});
    }
    big.words.push_back({"yes", 1});
    EXPECT_FALSE(agidata::write_words_tok(big).ok);
}

}  // namespace
