/*
 * Works out from a file's path alone which dialect its source is in and which logic it holds,
 * without opening the file. Both answers use only the last path component in lower case, so
 * directories and letter case play no part.
 */
#include <cctype>
#include <string_view>

#include "agilogic/run.h"
#include "platform/files.h"

namespace agilogic {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The number `text` spells after `stem`: decimal digits only, 0 to 255.
std::optional<unsigned> number_after(std::string_view text, std::string_view stem) {
    if (!text.starts_with(stem)) return std::nullopt;
    text.remove_prefix(stem.size());
    // Three digits at most keep the sum far from overflow: "007" gives 7, "0012" is refused here
    // and "256" below.
    if (text.empty() || text.size() > 3) return std::nullopt;
    unsigned number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (number > 255) return std::nullopt;
    return number;
}

}  // namespace

Dialect dialect_of(const std::string& path) {
    const std::string name =
        lower(platform::utf8_from_path(platform::path_from_utf8(path).filename()));
    return name.ends_with(kLgcRules.extension) ? Dialect::lgc : Dialect::txt;
}

std::optional<unsigned> logic_number_of(const std::string& path, const LogicGame& game) {
    const std::string file = platform::utf8_from_path(platform::path_from_utf8(path).filename());
    std::string name = lower(file);
    const bool lgc = name.ends_with(".lgc");
    // Both endings are four bytes long: "Logic.12.TXT" becomes "logic.12" and gives 12.
    if (lgc || name.ends_with(".txt")) name.resize(name.size() - 4);
    for (const std::string_view stem : {"logic.", "logic", "rm."}) {
        if (std::optional<unsigned> number = number_after(name, stem)) return number;
    }
    if (!lgc) return std::nullopt;
    for (const Define& id : game.logic_ids) {
        // The first id of that name decides, even when its value is no plain number and the answer
        // is nothing.
        if (lower(id.name) == name) return number_after(id.value, "");
    }
    return std::nullopt;
}

}  // namespace agilogic
