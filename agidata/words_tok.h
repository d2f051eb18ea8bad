#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace agidata {

// One vocabulary entry: a word (7-bit characters) and its group number.
struct VocabularyWord {
    std::string text;
    std::uint16_t group = 0;
};

// WORDS.TOK: 26 BE16 letter offsets, then the entries (a count of characters shared with the
// previous word, the rest of the word XOR 7F with bit 7 set on the last character, a BE16
// group), then one 00.
struct WordsFile {
    std::vector<VocabularyWord> words;  // in file order
    // Where the first entry lies: 52, right after the offsets, or 51, where the low byte of
    // the "z" offset doubles as the first entry's count (one real game). Bytes between the
    // offsets and a later first entry are kept in `gap`.
    std::size_t first_entry = 52;
    std::vector<std::uint8_t> gap;
};

struct WordsRead {
    bool ok = false;
    WordsFile file;
    std::string error;
};

// Reads the entries from the first one a letter offset points at to the final 00, each count
// taken from the previous entry. Refused as malformed: shorter than the offsets, no letter
// offset, a first entry before byte 51, a count longer than the previous word, an entry cut by
// the end, no final 00, a letter offset that points at no entry. Never reads outside `bytes`.
WordsRead read_words_tok(std::span<const std::uint8_t> bytes);

struct WordsWrite {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// Writes the words sorted bytewise (the order the parser relies on), each letter offset at its
// first word, words sorting before "a" at the start of the "a" letter. Refused: an empty word, a
// character >= 0x80, a first character after "z" (no letter reaches it), a letter offset past
// 16 bits. With first_entry 51 the "z" offset must be 0, else the entries start at 52.
WordsWrite write_words_tok(const WordsFile& file);

}  // namespace agidata
