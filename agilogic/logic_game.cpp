#include "agilogic/logic_game.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "agidata/object_file.h"
#include "agidata/path_case.h"
#include "agidata/whole_file.h"
#include "agilogic/reserved_names.h"
#include "agilogic/string_literals.h"
#include "platform/files.h"

namespace agilogic {

namespace {

// The result is a view into `text`, so it lives no longer than the caller's buffer. Blank text
// gives an empty view.
std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

// A text as a string token of the source.
std::string as_string_token(std::string_view text) {
    std::string token;
    append_quoted(token, text);
    return token;
}

// Each line of `text` (LF, CR LF or CR endings) given to `take`.
template <class Take>
void for_each_line(std::string_view text, Take take) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        take(text.substr(start, end - start));
        start = end + 1;
        // A CR LF pair counts as one ending: in "a\r\nb" the CR is at 1, so start becomes 2 and
        // then 3, where b is. Without this step each such line would be followed by an empty one.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;
    }
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           CaseInsensitiveEqual{}(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::vector<Define> read_defines(std::string_view text) {
    // Repeated names are all kept, in file order. Which one wins is settled in index_logic_game,
    // where the first does.
    std::vector<Define> defines;
    for_each_line(text, [&](std::string_view line) {
        line = trimmed(line);
        // A blank must follow the keyword, so `#defined X 1` is no definition. The length test
        // comes before line[7] is read, since the trimmed line may be `#define` alone.
        if (!line.starts_with("#define") || line.size() < 8 ||
            (line[7] != ' ' && line[7] != '\t')) {
            return;
        }
        line = trimmed(line.substr(7));
        const std::size_t name_end = line.find_first_of(" \t");
        if (name_end == std::string_view::npos) return;
        const std::string_view name = line.substr(0, name_end);
        std::string_view value = trimmed(line.substr(name_end));
        if (value.starts_with('"')) {
            // The string runs to its closing quote; a comment may follow it.
            std::size_t close = 1;
            // A backslash skips the character after it, so an escaped quote does not end the
            // string: in `"a\"b" [note` close goes 1, 2, 4, 5 and the value keeps its first six
            // characters.
            while (close < value.size() && value[close] != '"')
                close += value[close] == '\\' ? 2 : 1;
            // Without a closing quote, `close` ends at the line's length or one past it, and the
            // minimum then keeps the whole rest.
            value = value.substr(0, std::min(close + 1, value.size()));
        } else {
            // A bare value ends at a blank, `[` or `/`, so `v3[note` gives `v3`. One that starts
            // with a comment becomes empty and is dropped below.
            value = value.substr(0, value.find_first_of(" \t[/"));
        }
        if (!value.empty()) defines.push_back({std::string(name), std::string(value)});
    });
    return defines;
}

namespace {

std::string unquoted(std::string_view value) {
    value = trimmed(value);
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    // Backslashes inside stay as they are.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// The .wag property file: `[LogicN]` (and Picture, View, Sound) sections whose `ID` names
// resource N, and the game's ID, version and about texts.
void read_wag(std::string_view text, LogicGame& game) {
    constexpr std::string_view kResourceSections[] = {"Logic", "Picture", "View", "Sound"};
    // Must keep the order of kResourceSections, since one index k reads both arrays.
    constexpr agidata::ResourceKind kSectionKinds[] = {
        agidata::ResourceKind::Logic, agidata::ResourceKind::Picture, agidata::ResourceKind::View,
        agidata::ResourceKind::Sound};
    // Kept between lines: an ID belongs to the last header read before it.
    std::string section;
    for_each_line(text, [&](std::string_view line) {
        line = trimmed(line);
        if (line.starts_with('[')) {
            const std::size_t close = line.find(']');
            // A header without its `]` takes the rest of the line as its name.
            section = std::string(
                line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            return;
        }
        // Splits at the first `=`, so a value may itself contain that sign.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string value = unquoted(line.substr(equals + 1));
        const CaseInsensitiveEqual same;
        // The game texts are accepted in whatever section they stand, and a later line replaces an
        // earlier one.
        if (same(key, "GameID")) game.game_id = value;
        if (same(key, "GameVersion")) game.game_version = value;
        if (same(key, "GameAbout") || same(key, "About")) game.game_about = value;
        if (!same(key, "ID") || value.empty()) return;
        for (std::size_t k = 0; k < std::size(kResourceSections); ++k) {
            const std::string_view kind = kResourceSections[k];
            if (!starts_with_ignoring_case(section, kind)) continue;
            // What follows the kind must be one to three digits: `Logic12` names resource 12,
            // while `Logic` alone or `Logical` names nothing. The digits stay text, since a
            // definition's value is source text.
            const std::string_view digits = std::string_view(section).substr(kind.size());
            if (digits.empty() || digits.size() > 3 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos) {
                continue;
            }
            game.resource_names.push_back({value, std::string(digits), kSectionKinds[k]});
            if (kind == "Logic") game.logic_ids.push_back({value, std::string(digits)});
        }
    });
}

std::optional<std::string> read_text_file(const std::string& path,
                                          std::vector<std::string>& errors) {
    agidata::LoadedFile loaded = agidata::load_whole_file(path);
    if (loaded.status != agidata::LoadStatus::Ok) {
        errors.push_back(path + ": " +
                         std::error_code(loaded.error, std::generic_category()).message());
        return std::nullopt;
    }
    return std::string(loaded.bytes.begin(), loaded.bytes.end());
}

std::string in_folder(const std::string& folder, const char* name) {
    // For the current folder the bare name is used, so error messages show it without a leading
    // `./`.
    if (folder.empty() || folder == ".") return agidata::resolve_path_case(name);
    return agidata::resolve_path_case(
        platform::utf8_from_path(platform::path_from_utf8(folder) / name));
}

bool exists(const std::string& path) {
    return platform::target_exists(path);
}

// The folder's first `.wag` file (extension in any case), bytewise by name.
std::optional<std::string> find_wag(const std::string& folder) {
    const std::string where = folder.empty() ? "." : folder;
    for (const std::string& name : platform::folder_entries(where)) {  // sorted bytewise
        // The length test keeps the subtraction from wrapping and also refuses a file called just
        // `.wag`.
        if (name.size() > 4 &&
            CaseInsensitiveEqual{}(std::string_view(name).substr(name.size() - 4), ".wag")) {
            return folder.empty() ? name : folder + "/" + name;
        }
    }
    return std::nullopt;
}

}  // namespace

void index_logic_game(LogicGame& game) {
    // Built apart and moved into the game at the end, so a second call replaces the old tables and
    // does not add to them.
    LogicGameIndex index;
    for (const agidata::VocabularyWord& word : game.words)
        index.words.emplace(word.text, word.group);
    for (std::size_t i = 0; i < game.words.size(); ++i) {
        const agidata::VocabularyWord& word = game.words[i];
        // Each group gets its first word that can be quoted and reads back as that group. With
        // look in 5, look in 9 and gaze in 9, look belongs to 5, so group 9 is written as gaze.
        // This needs `words` complete, hence the separate loop before.
        if (index.said_words.contains(word.group) || word.text.find('\r') != std::string::npos) {
            continue;
        }
        if (index.words.find(word.text)->second == word.group) index.said_words[word.group] = i;
    }
    // Item arguments are single bytes, so an item past 255 could not be referred to and its index
    // would not fit the table. Of items with the same name the first is kept.
    for (std::size_t i = 0; i < game.items.size() && i < 256; ++i) {
        index.items.emplace(game.items[i], static_cast<std::uint8_t>(i));
    }
    // The names `.lgc` source may use besides its own, in the order compiling looks them up,
    // the first definition of a name winning: `value` is what compiling reads (nothing: it does
    // not know the name), `weighed` what decompiling offers the name for (numberOfItems and the
    // game's texts are a number and strings, which name no place), `kinds` the resources the
    // .wag names it for.
    const auto give = [&](std::string_view name, std::optional<std::string> value,
                          std::string_view weighed, unsigned kinds) {
        if (value) index.names.emplace(std::string(name), std::move(*value));
        const auto [at, added] =
            index.source_name_at.try_emplace(std::string(name), index.source_names.size());
        if (added) {
            index.source_names.push_back({std::string(name), std::string(weighed), kinds});
        } else if (GameSourceName& first = index.source_names[at->second];
                   kinds != 0 && first.resource_kinds != 0) {
            // Each resource kind is one bit, so a name given under bits 1 and 4 ends with 5. A
            // name first taken by a reserved name or a global has no bits and stays that way.
            first.resource_kinds |= kinds;  // named again in another section: two kinds
        }
    };
    // The order of these calls is the order of precedence: reserved names, the game's own texts,
    // globals, then resource IDs. Moving one changes which definition wins.
    for (const ReservedName& name : reserved_names()) {
        give(name.name, std::string(name.value), name.value, 0);
    }
    // The value is the highest item number, so 20 items give 19. With no items it has no value,
    // which also avoids subtracting from zero.
    give("numberOfItems",
         game.items.empty() ? std::nullopt
                            : std::optional<std::string>(std::to_string(game.items.size() - 1)),
         "", 0);
    give("gameID", as_string_token(game.game_id), "", 0);
    give("gameVersionMsg", as_string_token(game.game_version), "", 0);
    give("gameAboutMsg", as_string_token(game.game_about), "", 0);
    for (const Define& define : game.globals) give(define.name, define.value, define.value, 0);
    for (const ResourceName& define : game.resource_names) {
        give(define.name, define.value, define.value, 1u << agidata::index_of(define.kind));
    }
    index.built = true;
    game.index = std::move(index);
}

LogicGameRead load_logic_game(const std::string& folder) {
    LogicGameRead read;
    LogicGame& game = read.game;
    std::error_code ignored;
    game.folder = platform::utf8_from_path(
        std::filesystem::absolute(platform::path_from_utf8(folder.empty() ? "." : folder), ignored)
            .lexically_normal());
    // Normalising keeps a trailing separator, so `/games/a/` would otherwise stay distinct from
    // `/games/a`. The size test leaves the root `/` whole.
    if (game.folder.size() > 1 && (game.folder.back() == '/' || game.folder.back() == '\\')) {
        game.folder.pop_back();
    }

    const std::string object_path = in_folder(folder, "OBJECT");
    if (exists(object_path)) {
        agidata::LoadedFile loaded = agidata::load_whole_file(object_path);
        agidata::ObjectRead object = agidata::read_object_file(loaded.bytes);
        // The parser has already run on whatever bytes there were. Testing the load status first
        // makes a read failure report its system error, not a complaint about the contents.
        if (loaded.status != agidata::LoadStatus::Ok) {
            read.errors.push_back(object_path + ": " +
                                  std::error_code(loaded.error, std::generic_category()).message());
        } else if (!object.ok) {
            read.errors.push_back(object_path + ": " + object.error);
        } else {
            // Set only after a successful parse, so a broken OBJECT counts as missing when the
            // printer records why items are written as numbers.
            game.has_objects = true;
            for (const agidata::InventoryItem& item : object.file.items)
                game.items.push_back(item.name);
        }
    }

    const std::string words_path = in_folder(folder, "WORDS.TOK");
    if (exists(words_path)) {
        agidata::LoadedFile loaded = agidata::load_whole_file(words_path);
        agidata::WordsRead words = agidata::read_words_tok(loaded.bytes);
        if (loaded.status != agidata::LoadStatus::Ok) {
            read.errors.push_back(words_path + ": " +
                                  std::error_code(loaded.error, std::generic_category()).message());
        } else if (!words.ok) {
            read.errors.push_back(words_path + ": " + words.error);
        } else {
            game.has_words = true;
            game.words = std::move(words.file.words);
        }
    }

    const std::string globals_path = in_folder(folder, "globals.txt");
    if (exists(globals_path)) {
        if (std::optional<std::string> text = read_text_file(globals_path, read.errors)) {
            game.globals = read_defines(*text);
        }
    }

    if (std::optional<std::string> wag_path = find_wag(folder)) {
        if (std::optional<std::string> text = read_text_file(*wag_path, read.errors)) {
            read_wag(*text, game);
        }
    }
    // Runs even after errors or with nothing read, so the reserved names are known and the index
    // exists for every game returned.
    index_logic_game(game);
    return read;
}

}  // namespace agilogic
