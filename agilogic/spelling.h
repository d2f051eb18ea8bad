#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace agilogic {

// The candidate that `written` most likely misspells: the one fewest letters apart (an edit
// is one letter added, dropped or changed; letter case does not count), when that is few for
// the word's length, or one that `written` begins (a name cut short: "decomp"). Nothing when
// none is near.
std::optional<std::string_view> closest_spelling(std::string_view written,
                                                 std::span<const std::string_view> candidates);

}  // namespace agilogic
