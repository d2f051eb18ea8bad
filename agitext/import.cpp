/*
 * Puts the translations of a PO catalogue into the game's texts and leaves the new files in
 * run.outputs. The catalogue is parsed and its charset checked; then each entry is matched to a
 * place in the game, converted to the game's code page and applied to texts held in ImportState.
 * The game's files are read when an entry first needs them. Changed word groups are put into the
 * vocabulary after the last entry, since a clash between groups can only be seen then. Errors are
 * collected so that one run names many of them, but a single one leaves no output.
 */
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "agidata/view_description.h"
#include "agitext/contexts.h"
#include "agitext/game_texts.h"
#include "agitext/messages.h"
#include "agitext/run.h"
#include "po/catalogue.h"

namespace agitext {

namespace {

// The game's texts as the import changes them: each file read once, when an entry first names
// it. A file that could not be read is kept as nothing, so that it is named only once.
struct ImportState {
    AgitextRun& run;
    const std::string& po_name;
    // Set by any error and never cleared. The work goes on after it only to find further problems.
    bool failed = false;
    std::map<unsigned, std::optional<LogicTexts>> logics{};
    std::map<unsigned, bool> logics_changed{};
    // Two levels: the outer is empty until the file is first asked for, the inner is empty when it
    // was read and found malformed.
    std::optional<std::optional<agidata::ObjectFile>> object{};
    bool object_changed = false;
    std::map<unsigned, std::optional<std::string>> view_texts{};  // the description as read
    // Keeps an unreadable view apart from one without a description, since both are nothing in
    // view_texts.
    std::set<unsigned> malformed_views{};
    std::map<unsigned, std::string> views_changed{};  // the new description
    std::optional<std::optional<agidata::WordsFile>> words{};
    std::map<unsigned, std::vector<std::string>> groups{};          // as read
    std::map<unsigned, std::vector<std::string>> groups_changed{};  // the new words
    // Two groups with the same word are noticed only after the entries have been gone through, so
    // the line to report must be kept.
    std::map<unsigned, std::size_t> group_lines{};                  // the entry giving each
};

// The pointer leads into the run's own list, so it holds only while that list is unchanged. Null
// means that no file has the number.
const GameFile* numbered(const std::vector<NumberedFile>& files, unsigned number) {
    for (const NumberedFile& f : files) {
        if (f.number == number) return &f.file;
    }
    return nullptr;
}

// There are three results: null when the game has no such logic, a pointer to nothing when it
// cannot be read, and a pointer to its texts. The pointer stays good when other logics are added,
// because a std::map does not move its elements.
std::optional<LogicTexts>* logic_of(ImportState& s, unsigned number) {
    auto found = s.logics.find(number);
    if (found == s.logics.end()) {
        const GameFile* file = numbered(s.run.game.logics, number);
        if (!file) return nullptr;
        std::optional<LogicTexts> texts = read_logic_texts(*file);
        if (!texts) s.failed = true;
        // A failed reading is stored as well, or the next entry for the same logic would read the
        // file and print the error again.
        found = s.logics.emplace(number, std::move(texts)).first;
    }
    return &found->second;
}

std::optional<agidata::ObjectFile>* object_of(ImportState& s) {
    if (!s.run.game.object) return nullptr;
    if (!s.object) {
        s.object = read_object_texts(*s.run.game.object);
        if (!*s.object) s.failed = true;
    }
    // Strips the outer level only; the caller still has to test whether the file could be read.
    return &*s.object;
}

std::optional<agidata::WordsFile>* words_of(ImportState& s) {
    if (!s.run.game.words) return nullptr;
    if (!s.words) {
        s.words = read_words_texts(*s.run.game.words);
        if (*s.words) {
            // Kept as read throughout the import: apply compares entries with it and rebuild_words
            // takes the unchanged groups from it.
            s.groups = word_groups(**s.words);
        } else {
            s.failed = true;
        }
    }
    return &*s.words;
}

// The view's description; nothing where the view has none or cannot be read (named).
std::optional<std::string>* view_of(ImportState& s, unsigned number) {
    auto found = s.view_texts.find(number);
    if (found == s.view_texts.end()) {
        const GameFile* file = numbered(s.run.game.views, number);
        if (!file) return nullptr;
        const agidata::ViewDescriptionRead read = agidata::read_view_description(file->bytes);
        std::optional<std::string> text;
        if (!read.ok) {
            std::fprintf(stderr, text::kMalformed, file->path.c_str(), read.error.c_str());
            s.malformed_views.insert(number);
            s.failed = true;
        } else if (read.description) {
            text = read.description->text;
        }
        // Stored for a malformed view too, so that its error is printed once.
        found = s.view_texts.emplace(number, std::move(text)).first;
    }
    return &found->second;
}

// Whether the place is a text of the game. A file it lies in that cannot be read is named and
// fails the import.
bool exists(ImportState& s, const TextPlace& place) {
    switch (place.kind) {
        case TextPlace::Kind::message: {
            std::optional<LogicTexts>* logic = logic_of(s, place.number);
            if (!logic) return false;
            if (!*logic) return true;  // named already; the import fails
            const auto& texts = (*logic)->messages.texts;
            // The lower bound must be tested first, as message 0 would wrap round to a huge index.
            // A number without a message is not a text of the game either.
            return place.message >= 1 && place.message <= texts.size() &&
                   texts[place.message - 1].has_value();
        }
        case TextPlace::Kind::item: {
            std::optional<agidata::ObjectFile>* object = object_of(s);
            if (!object) return false;
            // An unreadable file counts as holding the item. Its error is already printed, and a
            // second one about a missing text would mislead.
            return !*object || place.number < (*object)->items.size();
        }
        case TextPlace::Kind::view_description: {
            std::optional<std::string>* view = view_of(s, place.number);
            // A readable view without a description does not count, so an entry for it is reported
            // as naming no text.
            return view && (view->has_value() || s.malformed_views.count(place.number) != 0);
        }
        case TextPlace::Kind::word_group: {
            std::optional<agidata::WordsFile>* words = words_of(s);
            if (!words) return false;
            return !*words || s.groups.count(place.number) != 0;
        }
    }
    return false;
}

void entry_error(ImportState& s, const po::Entry& entry, const std::string& problem) {
    std::fprintf(stderr, text::kEntryError, s.po_name.c_str(), entry.line,
                 entry.context ? entry.context->c_str() : "", problem.c_str());
    s.failed = true;
}

// The translation in the game's code page; nothing after naming the entry and the problem.
std::optional<std::string> game_bytes(ImportState& s, const po::Entry& entry,
                                      const std::string& translation) {
    // The order of the tests matters: the bytes are used only when the conversion met neither
    // problem.
    const platform::CodePageBytes converted = platform::utf8_to_code_page(s.run.page, translation);
    using Problem = platform::CodePageBytes::Problem;
    if (converted.problem == Problem::invalid_utf8) {
        entry_error(s, entry, text::kNotUtf8Text);
        return std::nullopt;
    }
    if (converted.problem == Problem::no_byte) {
        char problem[128];
        // The message is cut to the buffer's size if the character's name is long.
        std::snprintf(problem, sizeof problem, text::kNoByteFor,
                      platform::character_name(converted.character).c_str(), s.run.page.number);
        entry_error(s, entry, problem);
        return std::nullopt;
    }
    // A zero byte would end the text early wherever the game takes it as the terminator, so it is
    // refused even though it could be converted.
    if (std::find(converted.bytes.begin(), converted.bytes.end(), 0) != converted.bytes.end()) {
        entry_error(s, entry, text::kHoldsNul);
        return std::nullopt;
    }
    return std::string(converted.bytes.begin(), converted.bytes.end());
}

// A group's words as a translator writes them: separated by |, spaces around them dropped.
std::vector<std::string> split_words(const std::string& text) {
    // "take | get || lift" gives take, get, an empty word and lift. Empty words are kept so that
    // apply can report them, and an empty text gives one empty word.
    std::vector<std::string> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        std::string word = text.substr(start, bar == std::string::npos ? bar : bar - start);
        const std::size_t first = word.find_first_not_of(' ');
        const std::size_t last = word.find_last_not_of(' ');
        // Only spaces are dropped at the ends; those inside a word, as in "pick up", stay.
        words.push_back(first == std::string::npos ? "" : word.substr(first, last - first + 1));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return words;
}

// The first character must be a to z, and no capital or byte of 0x80 and above may follow: "look
// at" passes, "Look" and "2nd" do not.
bool parser_matches(const std::string& word) {
    if (word.empty() || word[0] < 'a' || word[0] > 'z') return false;
    for (char c : word) {
        // The cast is needed where char is signed, since such a byte would be negative and never
        // reach 0x80.
        if (static_cast<std::uint8_t>(c) >= 0x80 || (c >= 'A' && c <= 'Z')) return false;
    }
    return true;
}

// Call only after exists has accepted the place: the indexes below are not tested again. If the
// file is unreadable there is nothing to change, and messages and items are passed over.
void apply(ImportState& s, const po::Entry& entry, const TextPlace& place, std::string bytes) {
    switch (place.kind) {
        case TextPlace::Kind::message:
            if (auto* logic = logic_of(s, place.number); logic && *logic) {
                (*logic)->messages.texts[place.message - 1] = std::move(bytes);
                // Only true is ever stored, so write_changed goes by the keys and does not look at
                // the value.
                s.logics_changed[place.number] = true;
            }
            break;
        case TextPlace::Kind::item:
            if (auto* object = object_of(s); object && *object) {
                (*object)->items[place.number].name = std::move(bytes);
                s.object_changed = true;
            }
            break;
        case TextPlace::Kind::view_description:
            // The new description is kept beside the one read, and the view's bytes are changed
            // only when the outputs are made.
            s.views_changed[place.number] = std::move(bytes);
            break;
        case TextPlace::Kind::word_group: {
            std::vector<std::string> words = split_words(bytes);
            // The group as exported (msgen copies it so) is kept as the file has it.
            if (words == s.groups[place.number]) return;
            std::vector<std::string> unique;
            for (const std::string& word : words) {
                if (word.empty()) {
                    entry_error(s, entry, text::kEmptyWord);
                    return;
                }
                if (!parser_matches(word)) {
                    char problem[512];
                    // The word is shortened to 64 bytes so that the sentence around it still fits
                    // the buffer.
                    std::snprintf(problem, sizeof problem, text::kWordUnmatchable,
                                  as_utf8(s.run, word.substr(0, 64)).c_str());
                    entry_error(s, entry, problem);
                    return;
                }
                // A word repeated within a group is dropped without an error, and the first keeps
                // its place: "get | take | get" becomes get, take.
                if (std::find(unique.begin(), unique.end(), word) == unique.end()) {
                    unique.push_back(word);
                }
            }
            s.groups_changed[place.number] = std::move(unique);
            s.group_lines[place.number] = entry.line;
            break;
        }
    }
}

// The vocabulary with the changed groups: refused where a word would be in two groups.
void rebuild_words(ImportState& s) {
    // Entries for an unreadable vocabulary are still checked by apply, so there can be changed
    // groups with no file to put them in.
    if (s.groups_changed.empty() || !s.words || !*s.words) return;
    std::map<std::string, unsigned> group_of;
    for (const auto& [group, members] : s.groups) {
        // The old words of changed groups are left out, so a word can move: if group 5 gives up
        // "box" and group 6 takes it in the same catalogue, there is no clash.
        if (s.groups_changed.count(group)) continue;
        for (const std::string& word : members) group_of.emplace(word, group);
    }
    agidata::WordsFile& file = **s.words;
    // The old words must go before the new ones are added, or this would remove the new ones as
    // well.
    std::erase_if(file.words, [&](const agidata::VocabularyWord& word) {
        return s.groups_changed.count(word.group) != 0;
    });
    for (const auto& [group, members] : s.groups_changed) {
        for (const std::string& word : members) {
            // emplace does not replace what is there, so at->second is the group that already
            // holds the word, whether unchanged or handled earlier in this loop.
            const auto [at, added] = group_of.emplace(word, group);
            if (!added) {
                char problem[512];
                std::snprintf(problem, sizeof problem, text::kWordInTwoGroups,
                              as_utf8(s.run, word.substr(0, 64)).c_str(), at->second);
                std::fprintf(stderr, text::kEntryError, s.po_name.c_str(), s.group_lines[group],
                             ("words " + std::to_string(group)).c_str(), problem);
                s.failed = true;
            }
            // The cast loses nothing, since place_of accepts no number above 65535. A word that
            // clashed is added too, but the failure keeps the file from being written.
            file.words.push_back({word, static_cast<std::uint16_t>(group)});
        }
    }
}

void file_error(ImportState& s, const std::string& path, const std::string& error) {
    std::fprintf(stderr, text::kFileError, path.c_str(), error.c_str());
    s.failed = true;
}

// Every changed file's new bytes, into run.outputs.
void write_changed(ImportState& s) {
    // Call only when nothing has failed. The dereferences below rely on it: a changed logic,
    // object or view was found and read.
    AgitextRun& run = s.run;
    for (const auto& [number, changed] : s.logics_changed) {
        const LogicTexts& texts = *s.logics[number];
        const GameFile& file = *numbered(run.game.logics, number);
        std::string error;
        // The form found on reading is passed back, so a logic stored plain is not turned into an
        // encrypted one.
        std::optional<std::vector<std::uint8_t>> bytes =
            agidata::write_logic_messages(texts.messages, texts.encrypted, error);
        if (!bytes) {
            file_error(s, file.path, error);
        } else {
            run.outputs.push_back({file.path, std::move(*bytes)});
        }
    }
    if (s.object_changed) {
        agidata::ObjectWrite write = agidata::write_object_file(**s.object);
        if (!write.ok) {
            file_error(s, run.game.object->path, write.error);
        } else {
            run.outputs.push_back({run.game.object->path, std::move(write.bytes)});
        }
    }
    for (const auto& [number, description] : s.views_changed) {
        const GameFile& file = *numbered(run.game.views, number);
        // Starts from the view's bytes as read, with only the description given anew.
        agidata::ViewWrite write = agidata::replace_view_description(file.bytes, description);
        if (!write.ok) {
            file_error(s, file.path, write.error);
        } else {
            run.outputs.push_back({file.path, std::move(write.bytes)});
        }
    }
    if (!s.groups_changed.empty() && s.words && *s.words) {
        agidata::WordsWrite write = agidata::write_words_tok(**s.words);
        if (!write.ok) {
            file_error(s, run.game.words->path, write.error);
        } else {
            run.outputs.push_back({run.game.words->path, std::move(write.bytes)});
        }
    }
}

// The charset the header entry names, or "UTF-8" when there is no header.
std::string header_charset(const po::Catalogue& catalogue) {
    for (const po::Entry& entry : catalogue.entries) {
        // The header is the entry with an empty id and no context. Obsolete entries and ones
        // without a translation are passed over.
        if (entry.obsolete || entry.context || !entry.id.empty() || entry.translations.empty()) {
            continue;
        }
        const std::string& fields = entry.translations[0];
        const std::size_t at = fields.find("charset=");
        if (at == std::string::npos) return "UTF-8";
        // None of the stop characters occurs in "charset=", which is eight long, so searching from
        // its start is enough. "charset=UTF-8\n" gives "UTF-8"; without a stop the name runs to
        // the end.
        const std::size_t end = fields.find_first_of(" ;\n", at);
        return fields.substr(at + 8, end == std::string::npos ? end : end - at - 8);
    }
    return "UTF-8";
}

bool is_utf8_name(std::string name) {
    // Only ASCII letters are raised, so "utf-8" and "UTF-8" compare alike whatever the locale.
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // ASCII is UTF-8; "CHARSET" is the placeholder of a template never filled in.
    return name == "UTF-8" || name == "UTF8" || name == "ASCII" || name == "US-ASCII" ||
           name == "CHARSET";
}

}  // namespace

bool import_catalogue(AgitextRun& run, const std::string& po_name, std::string_view po_text) {
    // Results of an earlier import in the same run are cleared first, so an early return leaves no
    // old outputs behind.
    run.outputs.clear();
    run.counts = ImportCounts{};
    const po::ReadResult read = po::read_po(po_text);
    if (!read.ok) {
        std::fprintf(stderr, text::kSyntaxError, po_name.c_str(), read.error_line,
                     read.error.c_str());
        return false;
    }
    const std::string charset = header_charset(read.catalogue);
    if (!is_utf8_name(charset)) {
        std::fprintf(stderr, text::kNotUtf8, po_name.c_str(), charset.c_str());
        return false;
    }

    ImportState s{.run = run, .po_name = po_name};
    std::set<std::string> seen;
    for (const po::Entry& entry : read.catalogue.entries) {
        if (entry.obsolete) continue;
        if (!entry.context && entry.id.empty()) continue;  // the header
        const std::optional<TextPlace> place =
            entry.context ? place_of(*entry.context) : std::nullopt;
        // The place must be tested before exists, which needs it. An entry that matches nothing is
        // reported and counted but does not fail the import.
        if (!place || entry.id_plural || !exists(s, *place)) {
            std::fprintf(stderr, text::kNoSuchText, po_name.c_str(), entry.line,
                         (entry.context ? *entry.context : entry.id).c_str());
            ++run.counts.unmatched;
            continue;
        }
        // This comes before the tests for fuzzy and empty entries, so a second entry for a text is
        // an error even if neither would change anything. The context is present here, as a place
        // is only found from one.
        if (!seen.insert(*entry.context).second) {
            entry_error(s, entry, text::kDuplicateEntry);
            continue;
        }
        // A fuzzy translation is not applied; the game keeps its text.
        if (po::has_flag(entry, "fuzzy")) {
            ++run.counts.fuzzy;
            continue;
        }
        if (entry.translations.empty() || entry.translations[0].empty()) {
            ++run.counts.kept;
            continue;
        }
        // Counted before the conversion, so translations refused further on are included.
        ++run.counts.translated;
        std::optional<std::string> bytes = game_bytes(s, entry, entry.translations[0]);
        if (bytes) apply(s, entry, *place, std::move(*bytes));
    }
    rebuild_words(s);
    if (!s.failed) write_changed(s);
    // Tested again because write_changed can fail at one file after it has added others; the
    // outputs are either complete or empty.
    if (s.failed) run.outputs.clear();
    return !s.failed;
}

}  // namespace agitext
