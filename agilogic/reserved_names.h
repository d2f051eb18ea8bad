#pragma once

#include <span>
#include <string_view>

namespace agilogic {

// A name that `.lgc` source may use without defining it, and the value's token.
struct ReservedName {
    std::string_view name;
    std::string_view value;
};

// The fixed reserved names: the interpreter's variables, flags, ego, the input prompt string,
// edge codes, directions, monitor and machine types, TRUE/FALSE and colours (v17 has two
// names: errorValue, then errorNumber). The names that depend on the game (numberOfItems,
// gameID, gameVersionMsg, gameAboutMsg) are not here.
std::span<const ReservedName> reserved_names();

}  // namespace agilogic
