#pragma once

#include <optional>
#include <string>

namespace agitext {

// What an entry's msgctxt names: one text of the game.
struct TextPlace {
    enum class Kind { message, item, view_description, word_group };
    Kind kind = Kind::message;
    unsigned number = 0;   // the logic, item, view or group
    unsigned message = 0;  // the message number, for a message
};

// "logic 12 message 3", "object 5", "view 7 description", "words 17".
std::string context_of(const TextPlace& place);

// The place a context names; nothing for any other text (numbers are decimal, without leading
// zeros, at most 65535).
std::optional<TextPlace> place_of(const std::string& context);

}  // namespace agitext
