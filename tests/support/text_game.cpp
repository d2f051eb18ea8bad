/*
 * Lays out a small game's text files as bytes and gathers them by path. text_game derives names,
 * words and numbers from the shape and its seed, then passes them to object_bytes, words_bytes,
 * view_bytes and sample_logic, which know the formats. Equal shapes give equal files, and the
 * format functions can also be called alone with hand-picked contents.
 */
#include "tests/support/text_game.h"

#include <algorithm>
#include <map>

#include "tests/support/logic_builder.h"

namespace testsupport {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr char kKey[] = "Avis Durgan";

}  // namespace

Bytes object_bytes(const std::vector<std::pair<std::string, std::uint8_t>>& items, bool encrypted,
                   std::uint8_t animated_objects) {
    // Three bytes per item: a name offset, low byte first, and the room. Offsets count from the
    // end of the 3-byte header, so the first name lies at offset `table`.
    const std::size_t table = 3 * items.size();
    Bytes bytes = {static_cast<std::uint8_t>(table), static_cast<std::uint8_t>(table >> 8),
                   animated_objects};
    Bytes names;
    std::map<std::string, std::size_t> stored;
    for (const auto& [name, room] : items) {
        // emplace leaves an earlier entry alone, so a repeated name gets the first one's offset.
        // Items "?", "key", "?" have a table of 9 bytes and offsets 9, 11 and 9.
        auto [at, added] = stored.emplace(name, table + names.size());
        if (added) {
            names.insert(names.end(), name.begin(), name.end());
            names.push_back(0);
        }
        bytes.push_back(static_cast<std::uint8_t>(at->second));
        bytes.push_back(static_cast<std::uint8_t>(at->second >> 8));
        bytes.push_back(room);
    }
    bytes.insert(bytes.end(), names.begin(), names.end());
    // Here the key covers the header and table as well as the names, so this has to come after
    // everything is joined.
    if (encrypted) {
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= kKey[i % 11];
    }
    return bytes;
}

Bytes words_bytes(std::vector<std::pair<std::string, std::uint16_t>> words, bool first_at_51) {
    // Sorting groups the words by first letter, which the letter index needs, and puts words with
    // a common beginning next to each other.
    std::sort(words.begin(), words.end());
    const bool has_z =
        std::any_of(words.begin(), words.end(), [](const auto& w) { return w.first[0] == 'z'; });
    // 26 letters take 2 bytes each. At 51 the low byte of the z entry is also the first word's
    // shared count, which is 0, so z still reads as having no words.
    Bytes bytes(first_at_51 && !has_z ? 51 : 52, 0);
    std::string previous;
    for (const auto& [word, group] : words) {
        // Words must start with a lower-case letter a to z, since it selects the index entry.
        const std::size_t letter = static_cast<std::size_t>(word[0] - 'a');
        // Only the letter's first word sets the entry, high byte first. Zero can mean unset
        // because no word starts before byte 51.
        if (bytes[2 * letter] == 0 && bytes[2 * letter + 1] == 0) {
            bytes[2 * letter] = static_cast<std::uint8_t>(bytes.size() >> 8);
            bytes[2 * letter + 1] = static_cast<std::uint8_t>(bytes.size());
        }
        std::size_t shared = 0;
        // Stops one short of the whole word, so that at least one character is left to carry the
        // end mark. After "looka", "lookb" shares 4 and stores only its b.
        while (shared < previous.size() && shared + 1 < word.size() &&
               previous[shared] == word[shared]) {
            ++shared;
        }
        bytes.push_back(static_cast<std::uint8_t>(shared));
        for (std::size_t i = shared; i < word.size(); ++i) {
            const auto c = static_cast<std::uint8_t>(word[i]);
            // Bit 7 marks the last character: a (0x61) is stored as 0x1E inside a word and as 0x9E
            // at its end.
            bytes.push_back(i + 1 == word.size() ? c ^ 0xFF : c ^ 0x7F);
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        bytes.push_back(static_cast<std::uint8_t>(group));
        previous = word;
    }
    bytes.push_back(0);
    return bytes;
}

Bytes view_bytes(const std::string& description) {
    // Header: 1 loop, description offset, loop at 7; loop: 1 cel at +3; cel 2x1, transparent 15:
    // one run of 2 pixels of colour 4, then the row's 00.
    Bytes view = {0x01, 0x01, 0x01, 0x00, 0x00, 0x07, 0x00, 0x01,
                  0x03, 0x00, 0x02, 0x01, 0x0F, 0x42, 0x00};
    if (!description.empty()) {
        // The 15 bytes above precede the text, so its offset is 15 and fits the low byte. Without
        // a description the offset stays 0.
        view[3] = static_cast<std::uint8_t>(view.size());
        for (char c : description) view.push_back(static_cast<std::uint8_t>(c));
        view.push_back(0);
    }
    return view;
}

GameFiles text_game(const TextGameShape& shape) {
    GameFiles files;
    for (std::size_t n = 0; n < shape.logics; ++n) {
        // The factor 1000 keeps the logic seeds of neighbouring games apart for up to 1000 logics.
        files["lgc/RM." + std::to_string(n)] =
            sample_logic(shape.messages, shape.seed * 1000 + n, !shape.plain_messages);
    }
    std::vector<std::pair<std::string, std::uint8_t>> items = {{"?", 0}};
    for (std::size_t i = 1; i < shape.items; ++i) {
        // Every third item gets 255 instead of a room number: item 3 has 255, item 4 has 4.
        items.emplace_back("item " + std::to_string(i) + " of seed " + std::to_string(shape.seed),
                           static_cast<std::uint8_t>(i % 3 == 0 ? 255 : i % 40));
    }
    if (shape.items > 0) files["OBJECT"] = object_bytes(items, true);

    std::vector<std::pair<std::string, std::uint16_t>> words = {
        {"a", 0}, {"the", 0}, {"anyword", 1}, {"rol", 9999}};
    static const char* const kStems[] = {"look",  "take",  "open", "door", "key",  "lamp",
                                         "north", "south", "give", "read", "boat", "tree"};
    for (std::size_t i = 0; i < shape.words; ++i) {
        // Twelve stems take turns under one letter, then the letter advances; from i = 312 a
        // number is added, so no word repeats. With seed 1, i = 0 gives "takea" and i = 12
        // "takeb".
        std::string word = kStems[(i + shape.seed) % 12];
        word += static_cast<char>('a' + (i / 12) % 26);
        if (i >= 12 * 26) word += std::to_string(i / (12 * 26));
        // Three words in a row share a group. Groups start at 2, clear of the fixed words' 0 and
        // 1.
        words.emplace_back(word, static_cast<std::uint16_t>(2 + i / 3));
    }
    files["WORDS.TOK"] = words_bytes(words, shape.words_at_51);

    for (std::size_t v = 0; v < shape.views; ++v) {
        files["view/VIEW." + std::to_string(v)] =
            view_bytes("A view described, number " + std::to_string(v) + ".");
    }
    files["view/VIEW." + std::to_string(shape.views)] = view_bytes("");
    return files;
}

}  // namespace testsupport
