#pragma once

#include <string_view>

namespace agilogic {

// The two ways logic source is written: `.txt` files (the form the decompiler writes by
// default) and `.lgc` files (defines, reserved names, `[` comments, strings joined without a
// space, word numbers from 1).
enum class Dialect { txt, lgc };

// Where the dialects differ, each rule once: the compiler and the decompiler read them here.
struct DialectRules {
    std::string_view extension;  // of the sources decompile writes
    bool bracket_comments;       // `[` starts a comment anywhere (in `.txt` only at a line's start)
    bool space_between_pieces;   // adjacent string literals are joined with one space
    bool words_from_one;         // `w1` is the player's first word (byte 0)
    bool game_names;             // reserved names, globals.txt and the .wag's IDs are known
    bool colon_first_labels;     // labels are written `:Label` (both forms are read)
};

inline constexpr DialectRules kTxtRules{".txt", false, true, false, false, false};
inline constexpr DialectRules kLgcRules{".lgc", true, false, true, true, true};

constexpr const DialectRules& rules_of(Dialect dialect) {
    return dialect == Dialect::lgc ? kLgcRules : kTxtRules;
}

}  // namespace agilogic
