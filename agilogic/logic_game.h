#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "agidata/logic_commands.h"
#include "agidata/resource_kind.h"
#include "agidata/words_tok.h"
#include "agilogic/name_lookup.h"

namespace agilogic {

// A name that `.lgc` source may use for a value, and the value's token as it is written
// ("v12", "f220", "4", "\"text\"").
struct Define {
    std::string name;
    std::string value;
};

// A resource's name in the .wag: its ID, its number, and the kind of its section.
struct ResourceName {
    std::string name;
    std::string value;
    agidata::ResourceKind kind = agidata::ResourceKind::Logic;
};

// A name the game gives `.lgc` source, as decompiling weighs it: its value as written (empty
// for numberOfItems and the game's texts, which name no place) and the kinds of resource the
// .wag names it for (bit per kind).
struct GameSourceName {
    std::string name;
    std::string value;
    unsigned resource_kinds = 0;
};

// The game's names made into lookups once, so that each compile of a game's many logics finds
// them without building them again.
struct LogicGameIndex {
    bool built = false;
    NameMap<std::uint16_t> words;  // WORDS.TOK word (any case) -> group; the first entry wins
    NameMap<std::uint8_t> items;   // OBJECT item name (any case) -> the first item of that name
    // Said word group -> the WORDS.TOK entry (index into LogicGame::words) that source writes
    // for it: the first of the group, in file order, whose text belongs to no earlier group and
    // holds no CR (which a string literal cannot). A group without one is written as its number.
    std::unordered_map<std::uint16_t, std::size_t> said_words;
    // The names `.lgc` source may use besides its own #defines -> the value's token: the
    // reserved names, then globals.txt, then the .wag's resource names and texts; the first wins.
    NameMap<std::string> names;
    // The same names as decompiling offers them (see make_source_names), each once, in the
    // order compiling looks them up; and each name's place there.
    std::vector<GameSourceName> source_names;
    NameMap<std::size_t> source_name_at;
};

// What a logic's source refers to by name, read from the game folder. Every part is empty
// where the game has no such file.
struct LogicGame {
    std::string folder;              // where the game's files were looked for, as an absolute path
    std::vector<std::string> items;  // OBJECT's item names by number, game bytes
    bool has_objects = false;        // an OBJECT file was read
    std::vector<agidata::VocabularyWord> words;     // WORDS.TOK, in file order
    bool has_words = false;                         // a WORDS.TOK file was read
    std::vector<Define> globals;                    // globals.txt's #defines, in file order
    std::vector<ResourceName> resource_names;       // the .wag's resource IDs ("rm4.orch_pit" 4)
    std::vector<Define> logic_ids;                  // those of them in [LogicN] sections
    std::string game_id, game_version, game_about;  // the .wag's GameID, GameVersion, About
    // Filled by index_logic_game (load_logic_game calls it). A game whose index is not built is
    // indexed by each compile_logic call.
    LogicGameIndex index;
};

// Builds game.index from the lists above.
void index_logic_game(LogicGame& game);

struct LogicGameRead {
    LogicGame game;
    std::vector<std::string> errors;  // "FILE: reason" for each file that could not be read
};

// The `#define NAME VALUE` lines of a file such as globals.txt, in file order; comments of
// either dialect (`[`, `//`) and other lines are passed over.
std::vector<Define> read_defines(std::string_view text);

// Reads OBJECT and WORDS.TOK (any letter case), globals.txt and the .wag file from `folder`.
LogicGameRead load_logic_game(const std::string& folder);

}  // namespace agilogic
