/*
 * Turns the bytes of a WORDS.TOK vocabulary into a list of words with group numbers, and such a
 * list back into bytes. Reading finds the first entry through the letter offsets, decodes the
 * entries in order, since each word builds on the one before, and only then checks the offsets
 * against the entry starts it noted. Writing checks the words, sorts pointers to them, appends the
 * entries while noting where each letter begins, and fills in the offset table last. Both report a
 * refusal through `error`, with `ok` left false.
 */
#include "agidata/words_tok.h"

#include <algorithm>
#include <array>

namespace agidata {

namespace {

constexpr std::size_t kLetters = 26;
constexpr std::size_t kOffsetsSize = 2 * kLetters;

std::size_t be16(const std::uint8_t* p) {
    return static_cast<std::size_t>((p[0] << 8) | p[1]);
}

WordsRead refused(std::string error) {
    WordsRead read;
    read.error = std::move(error);
    return read;
}

}  // namespace

WordsRead read_words_tok(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kOffsetsSize) return refused("shorter than its 26 letter offsets");
    // The file size stands for "none found", and a zero offset means the letter has no word.
    // Offsets past the end do not lower it, so they alone count as none.
    std::size_t first = bytes.size();
    for (std::size_t letter = 0; letter < kLetters; ++letter) {
        const std::size_t at = be16(bytes.data() + 2 * letter);
        if (at != 0) first = std::min(first, at);
    }
    if (first == bytes.size()) return refused("no letter has a word");
    if (first < kOffsetsSize - 1) return refused("a letter offset points into the offsets");
    // At 51 the first entry's count is also the low byte of the "z" offset. It must be 0, as there
    // is no earlier word to share with.
    if (first == kOffsetsSize - 1 && bytes[first] != 0) {
        return refused("a letter offset points into the offsets");
    }

    WordsRead read;
    WordsFile& file = read.file;
    file.first_entry = first;
    if (first > kOffsetsSize) file.gap.assign(bytes.begin() + kOffsetsSize, bytes.begin() + first);
    std::vector<bool> entry_starts(bytes.size(), false);
    std::string previous;
    std::size_t at = first;
    // Every entry has at least a count, one character and a group: 4 bytes, then the final 00.
    while (bytes.size() - at > 1) {
        entry_starts[at] = true;
        const std::size_t shared = bytes[at++];
        if (shared > previous.size()) {
            return refused("entry at " + std::to_string(at - 1) +
                           ": shares more characters than the previous word has");
        }
        std::string word = previous.substr(0, shared);
        bool last = false;
        while (!last && at < bytes.size()) {
            const std::uint8_t stored = bytes[at++];
            last = (stored & 0x80) != 0;
            // XOR 7F restores the character and the mask drops the end mark: 1E and 9E both give
            // 61, an "a", the second as the last of its word.
            word.push_back(static_cast<char>((stored ^ 0x7F) & 0x7F));
        }
        if (!last || bytes.size() - at < 2) return refused("an entry cut by the end of the file");
        file.words.push_back({word, static_cast<std::uint16_t>(be16(bytes.data() + at))});
        at += 2;
        previous = std::move(word);
    }
    // The first test guards the second: when a group ends the file, `at` equals the size and
    // bytes[at] would lie outside.
    if (at != bytes.size() - 1 || bytes[at] != 0) return refused("no 00 after the last entry");
    for (std::size_t letter = 0; letter < kLetters; ++letter) {
        const std::size_t offset = be16(bytes.data() + 2 * letter);
        if (offset != 0 && (offset >= bytes.size() || !entry_starts[offset])) {
            return refused(std::string("the offset of letter ") + static_cast<char>('a' + letter) +
                           " points at no entry");
        }
    }
    read.ok = true;
    return read;
}

WordsWrite write_words_tok(const WordsFile& file) {
    WordsWrite write;
    std::vector<const VocabularyWord*> sorted;
    sorted.reserve(file.words.size());
    for (const VocabularyWord& word : file.words) {
        if (word.text.empty()) {
            write.error = "an empty word";
            return write;
        }
        for (char c : word.text) {
            // Bit 7 marks a word's last character, so it cannot carry data.
            if (static_cast<std::uint8_t>(c) >= 0x80) {
                write.error = "\"" + word.text + "\": a character the file cannot hold (>= 0x80)";
                return write;
            }
        }
        if (word.text[0] > 'z') {
            write.error = "\"" + word.text + "\": no letter offset reaches a word starting so";
            return write;
        }
        sorted.push_back(&word);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->text < b->text; });
    bool has_z = false;
    for (const auto* word : sorted) has_z = has_z || word->text[0] == 'z';

    std::vector<std::uint8_t>& bytes = write.bytes;
    bytes.assign(kOffsetsSize, 0);
    // Dropping the last offset byte puts the first entry's count, 0, at byte 51. Any other
    // first_entry has no effect: the gap's length decides where the entries start.
    if (file.first_entry == kOffsetsSize - 1 && !has_z) {
        bytes.pop_back();
    } else {
        bytes.insert(bytes.end(), file.gap.begin(), file.gap.end());
    }
    std::array<std::size_t, kLetters> offsets{};
    const std::string* previous = nullptr;
    for (const auto* word : sorted) {
        const std::string& text = word->text;
        const char first = text[0];
        const std::size_t letter = first < 'a' ? 0 : static_cast<std::size_t>(first - 'a');
        // At least 51 bytes are already written here, so 0 can mean that the letter has no word
        // yet.
        if (offsets[letter] == 0) offsets[letter] = bytes.size();
        std::size_t shared = 0;
        if (previous) {
            while (shared < previous->size() && shared < text.size() &&
                   (*previous)[shared] == text[shared]) {
                ++shared;
            }
        }
        // At least one character is stored, so a repeated word repeats its last one.
        shared = std::min({shared, text.size() - 1, std::size_t{255}});
        // After "abc", "abd" is stored as count 2, then 9B for the "d" (64 XOR FF), then its
        // group.
        bytes.push_back(static_cast<std::uint8_t>(shared));
        for (std::size_t i = shared; i < text.size(); ++i) {
            const std::uint8_t c = static_cast<std::uint8_t>(text[i]);
            bytes.push_back(i + 1 == text.size() ? c ^ 0xFF : c ^ 0x7F);
        }
        bytes.push_back(static_cast<std::uint8_t>(word->group >> 8));
        bytes.push_back(static_cast<std::uint8_t>(word->group));
        previous = &text;
    }
    bytes.push_back(0);
    for (std::size_t letter = 0; letter < kLetters; ++letter) {
        // Tested on the offsets, not the file size: entries may run past 65535 as long as no
        // letter's first word starts there.
        if (offsets[letter] > 0xFFFF) {
            write.error = "the words pass the 16-bit letter offsets (" +
                          std::to_string(bytes.size()) + " bytes)";
            return write;
        }
        // The 51 layout writes the "z" offset's low byte as the first count: 0 either way.
        if (letter == kLetters - 1 && offsets[letter] == 0) continue;
        bytes[2 * letter] = static_cast<std::uint8_t>(offsets[letter] >> 8);
        bytes[2 * letter + 1] = static_cast<std::uint8_t>(offsets[letter]);
    }
    write.ok = true;
    return write;
}

}  // namespace agidata
