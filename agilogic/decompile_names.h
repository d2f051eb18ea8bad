#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agidata/logic_commands.h"
#include "agidata/resource_kind.h"
#include "agilogic/dialect.h"
#include "agilogic/logic_game.h"

namespace agilogic {

// The places a decompiled source may write a name for a number: the six lettered kinds, and
// number arguments that name a resource.
enum class NameKind : std::uint8_t {
    variable,
    flag,
    object,
    string,
    item,
    controller,
    logic,
    picture,
    view,
    sound,
};
inline constexpr std::size_t kNameKinds = 10;

// The kind of name a lettered argument takes: none for numbers, messages and words.
constexpr std::optional<NameKind> name_kind_of(agidata::ArgumentKind kind) {
    switch (kind) {
        case agidata::ArgumentKind::variable:
            return NameKind::variable;
        case agidata::ArgumentKind::flag:
            return NameKind::flag;
        case agidata::ArgumentKind::object:
            return NameKind::object;
        case agidata::ArgumentKind::string:
            return NameKind::string;
        case agidata::ArgumentKind::item:
            return NameKind::item;
        case agidata::ArgumentKind::controller:
            return NameKind::controller;
        default:
            return std::nullopt;
    }
}

// A file of `#define NAME VALUE` lines given to decompile, and how the source includes it.
struct NamesFile {
    std::string include;          // as `#include "..."` writes it: relative to the source
    std::vector<Define> defines;  // its lines, in order
};

// The name a decompiled source writes for each value of each kind: one that compiling reads
// back as that value there (see make_source_names). Empty: the number is written.
struct SourceNames {
    // For each kind and value, 1 + the place in `texts` of its name; 0: none.
    std::array<std::array<std::uint32_t, 256>, kNameKinds> name_at{};
    std::vector<std::string> texts;     // every name given, each once
    std::vector<std::string> includes;  // written first, one `#include` line each
};

// The name written for `value` of `kind`; empty: the number is written.
inline std::string_view name_of(const SourceNames& names, NameKind kind, std::size_t value) {
    const std::uint32_t at = names.name_at[static_cast<std::size_t>(kind)][value];
    return at == 0 ? std::string_view() : std::string_view(names.texts[at - 1]);
}

// The names of `files` (in the `.lgc` dialect after those of the game: the reserved names,
// globals.txt and the .wag's resource IDs, unless `game_names` is false). A name is given a
// value only where it is the one name of that value and kind, it reads back as that value (the
// first definition of a name wins, as compiling takes it, and in `.lgc` the game's names come
// first), and it can stand where a value does: one name token, not a command's or a keyword's
// name, not a letter and a number (`v3`), not a label's name (`Label1`), not a resource name
// given in two kinds of section. Numbers take names only where a command takes a resource, and
// only the .wag's names of that kind.
SourceNames make_source_names(const LogicGame& game, Dialect dialect, bool game_names,
                              const std::vector<NamesFile>& files);

}  // namespace agilogic
