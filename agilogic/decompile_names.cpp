#include "agilogic/decompile_names.h"

#include <array>
#include <bitset>
#include <optional>
#include <string_view>

#include "agidata/logic_commands.h"
#include "agilogic/name_lookup.h"

namespace agilogic {

namespace {

// What a name stands for as compiling takes it: its value as written, and the kinds of
// resource the .wag names it for (bit per kind).
struct Definition {
    std::string_view value;  // into the game, the files or the reserved names
    unsigned resource_kinds = 0;
};

constexpr bool is_name_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

constexpr bool is_name_char(char c) {
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '.';
}

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The number that 1 to 3 decimal digits spell (nothing for another text).
std::optional<unsigned> small_number(std::string_view digits) {
    if (digits.size() > 3 || !all_digits(digits)) return std::nullopt;
    unsigned number = 0;
    for (const char digit : digits) number = number * 10 + static_cast<unsigned>(digit - '0');
    return number;
}

// `v12` and the like: the kind and the number (nothing for another text).
std::optional<std::pair<NameKind, unsigned>> lettered(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    const std::optional<unsigned> parsed = small_number(text.substr(1));
    if (!parsed) return std::nullopt;
    const unsigned number = *parsed;
    const agidata::ArgumentKindInfo* kind = agidata::argument_kind_of_letter(ascii_lower(text[0]));
    if (number > 255 || !kind) return std::nullopt;
    const std::optional<NameKind> name_kind = name_kind_of(kind->kind);
    if (!name_kind) return std::nullopt;
    return std::pair{*name_kind, number};
}

// Whether `name` is a command's name in any letter case: the commands are written in lower
// case, so the name in lower case is looked up.
bool is_command_name(std::string_view name) {
    std::array<char, 32> lower;
    if (name.size() > lower.size()) return false;  // longer than any command's name
    for (std::size_t i = 0; i < name.size(); ++i) lower[i] = ascii_lower(name[i]);
    const std::string_view folded(lower.data(), name.size());
    return agidata::find_logic_action(folded) || agidata::find_logic_test(folded);
}

// Whether a source can write `name` where a value stands and have it read as a defined name.
bool usable_name(std::string_view name) {
    if (name.empty() || !is_name_start(name[0])) return false;
    for (char c : name) {
        if (!is_name_char(c)) return false;
    }
    // A letter and digits is read as an argument (`v3`, `m5`, `w1`), never as a name.
    if (agidata::argument_kind_of_letter(ascii_lower(name[0])) && all_digits(name.substr(1))) {
        return false;
    }
    const CaseInsensitiveEqual same;
    if (name.size() > 5 && same(name.substr(0, 5), "label") && all_digits(name.substr(5))) {
        return false;  // the decompiler's own labels
    }
    for (std::string_view keyword : {"if", "else", "goto"}) {
        if (same(name, keyword)) return false;
    }
    return !is_command_name(name);
}

constexpr NameKind kResourceNameKinds[] = {NameKind::logic, NameKind::picture, NameKind::view,
                                           NameKind::sound};

}  // namespace

SourceNames make_source_names(const LogicGame& game, Dialect dialect, bool game_names,
                              const std::vector<NamesFile>& files) {
    // Every name with its definition, the first definition of a name winning, in the order
    // compiling looks them up: the game's (found once for the game), then the files' others.
    const bool with_game = rules_of(dialect).game_names && game_names;
    LogicGame indexed;
    if (with_game && !game.index.built) {
        indexed = game;
        index_logic_game(indexed);
    }
    const LogicGameIndex* index = !with_game         ? nullptr
                                  : game.index.built ? &game.index
                                                     : &indexed.index;
    struct Named {
        std::string_view name;
        Definition definition;
    };
    std::vector<Named> order;
    NameViewMap<std::string_view> file_values;  // the files' names the game does not give
    if (index) {
        order.reserve(index->source_names.size());
        for (const GameSourceName& name : index->source_names) {
            order.push_back({name.name, {name.value, name.resource_kinds}});
        }
    }
    for (const NamesFile& file : files) {
        for (const Define& line : file.defines) {
            if (index && index->source_name_at.contains(line.name)) continue;
            if (file_values.emplace(line.name, line.value).second) {
                order.push_back({line.name, {line.value, 0}});
            }
        }
    }
    // The value `name` is defined as, if it is defined.
    const auto value_of = [&](std::string_view name) -> std::optional<std::string_view> {
        if (index) {
            if (auto found = index->source_name_at.find(name);
                found != index->source_name_at.end()) {
                return index->source_names[found->second].value;
            }
        }
        if (auto found = file_values.find(name); found != file_values.end()) return found->second;
        return std::nullopt;
    };

    // Each value's names by kind; a value with two names gets neither.
    SourceNames names;
    struct Offer {
        std::uint32_t* slot;  // in names.name_at
        std::string_view name;
    };
    std::vector<Offer> offers;  // name_at counts into these until the end
    std::array<std::bitset<256>, kNameKinds> ambiguous{};
    const auto offer = [&](NameKind kind, unsigned number, std::string_view name) {
        std::uint32_t& slot = names.name_at[static_cast<std::size_t>(kind)][number];
        if (slot != 0) ambiguous[static_cast<std::size_t>(kind)][number] = true;
        offers.push_back({&slot, name});
        slot = static_cast<std::uint32_t>(offers.size());
    };
    for (const auto& [name, definition] : order) {
        if (!usable_name(name)) continue;
        // A define may name another define: follow it as compiling does.
        std::string_view value = definition.value;
        for (int depth = 0; depth < 16 && !lettered(value); ++depth) {
            const std::optional<std::string_view> next = value_of(value);
            if (!next) break;
            value = *next;
        }
        if (const auto letter = lettered(value)) {
            offer(letter->first, letter->second, name);
        } else if (const std::optional<unsigned> number = small_number(value);
                   number && *number <= 255) {
            const unsigned kinds = definition.resource_kinds;
            if (kinds == 0 || (kinds & (kinds - 1)) != 0) continue;  // no kind, or two
            for (std::size_t k = 0; k < std::size(kResourceNameKinds); ++k) {
                if (kinds == 1u << k) offer(kResourceNameKinds[k], *number, name);
            }
        }
    }

    // The names kept, made strings of their own: each value's last offer, unless it had two.
    for (std::size_t kind = 0; kind < kNameKinds; ++kind) {
        for (std::size_t number = 0; number < 256 && ambiguous[kind].any(); ++number) {
            if (ambiguous[kind][number]) names.name_at[kind][number] = 0;
        }
    }
    for (std::size_t k = 0; k < offers.size(); ++k) {
        std::uint32_t& slot = *offers[k].slot;
        if (slot != k + 1) continue;  // an earlier offer, or one of two
        names.texts.emplace_back(offers[k].name);
        slot = static_cast<std::uint32_t>(names.texts.size());
    }
    for (const NamesFile& file : files) names.includes.push_back(file.include);
    return names;
}

}  // namespace agilogic
