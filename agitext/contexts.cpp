/*
 * Converts between a place in the game's texts and the context string that names it in a
 * catalogue. context_of writes the string; place_of takes it apart from the front, a fixed word or
 * a number at a time, and accepts only what is used up completely. The two must change together,
 * or exported entries would no longer be found on import.
 */
#include "agitext/contexts.h"

#include <string_view>

namespace agitext {

namespace {

// Reads a number at the start of `rest`, moving past it.
std::optional<unsigned> take_number(std::string_view& rest) {
    std::size_t digits = 0;
    unsigned value = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
        value = value * 10 + static_cast<unsigned>(rest[digits] - '0');
        // The sixth digit ends the reading, so the value stays far below overflow; 65536 to 99999
        // are refused by the test after the loop.
        if (++digits > 5) return std::nullopt;
    }
    if (digits == 0 || (digits > 1 && rest[0] == '0') || value > 65535) return std::nullopt;
    rest.remove_prefix(digits);
    return value;
}

bool take(std::string_view& rest, std::string_view word) {
    // substr shortens itself to what is left, so a text shorter than `word` compares unequal.
    if (rest.substr(0, word.size()) != word) return false;
    rest.remove_prefix(word.size());
    return true;
}

}  // namespace

std::string context_of(const TextPlace& place) {
    const std::string number = std::to_string(place.number);
    switch (place.kind) {
        case TextPlace::Kind::message:
            return "logic " + number + " message " + std::to_string(place.message);
        case TextPlace::Kind::item:
            return "object " + number;
        case TextPlace::Kind::view_description:
            return "view " + number + " description";
        case TextPlace::Kind::word_group:
            return "words " + number;
    }
    return {};
}

std::optional<TextPlace> place_of(const std::string& context) {
    std::string_view rest = context;
    TextPlace place;
    std::optional<unsigned> number;
    if (take(rest, "logic ")) {
        place.kind = TextPlace::Kind::message;
        number = take_number(rest);
        // "logic 12 message 3" leaves " message 3" after the first number, and the blanks belong
        // to the words taken.
        if (!number || !take(rest, " message ")) return std::nullopt;
        const std::optional<unsigned> message = take_number(rest);
        if (!message) return std::nullopt;
        place.message = *message;
    } else if (take(rest, "object ")) {
        place.kind = TextPlace::Kind::item;
        number = take_number(rest);
    } else if (take(rest, "view ")) {
        place.kind = TextPlace::Kind::view_description;
        number = take_number(rest);
        if (!number || !take(rest, " description")) return std::nullopt;
    } else if (take(rest, "words ")) {
        place.kind = TextPlace::Kind::word_group;
        number = take_number(rest);
    }
    // The number is also missing when no known opening matched, so unknown texts end here too.
    if (!number || !rest.empty()) return std::nullopt;
    place.number = *number;
    return place;
}

}  // namespace agitext
