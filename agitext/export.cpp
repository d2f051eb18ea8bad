/*
 * Builds the PO catalogue of a game's texts and returns it as text. A header entry comes first,
 * then the messages of the logics, the items, the view descriptions and the word groups. Each
 * exporter reads its file, turns the bytes into UTF-8, adds comments for the translator and raises
 * its counter. A file that cannot be read sets run.incomplete and is left out, while the rest of
 * the export goes on.
 */
#include <cstdio>

#include "agidata/message_uses.h"
#include "agidata/view_description.h"
#include "agitext/contexts.h"
#include "agitext/game_texts.h"
#include "agitext/messages.h"
#include "agitext/run.h"
#include "agitools/version.h"
#include "po/catalogue.h"

namespace agitext {

namespace {

using agidata::MessageCommand;

// The %-escapes of a text that the interpreter expands: %v3, %v3|2, %m2, %g1, %w1, %s0, %o1,
// %01.
std::string escapes_in(const std::string& text) {
    std::string found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        const char kind = text[i + 1];
        // Any other character after % is ordinary text, so the search goes on with the next
        // character.
        if (std::string_view("vmgwso0").find(kind) == std::string_view::npos) continue;
        std::size_t end = i + 2;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        // A letter without digits, such as "%s", is no escape and is not listed.
        if (end == i + 2) continue;
        // Only %v takes a width after a bar. In "%v3|2" both parts are kept; in "%v3|x" the escape
        // ends before the bar.
        if (kind == 'v' && end + 1 < text.size() && text[end] == '|' && text[end + 1] >= '0' &&
            text[end + 1] <= '9') {
            ++end;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        }
        if (!found.empty()) found += ", ";
        found += text.substr(i, end - i);
        // The loop's own step then lands on the first character after the escape. An escape that
        // occurs twice is listed twice.
        i = end - 1;
    }
    return found;
}

void add_text_comments(po::Entry& entry, const std::string& text) {
    const std::string escapes = escapes_in(text);
    if (!escapes.empty()) entry.extracted_comments.push_back(text::kKeepEscapes + escapes);
}

// Makes an entry without a translation: the single empty string is what the import counts as kept,
// leaving the game's text unchanged.
po::Entry entry_for(const TextPlace& place, std::string reference, std::string id) {
    po::Entry entry;
    entry.context = context_of(place);
    entry.references.push_back(std::move(reference));
    entry.id = std::move(id);
    entry.translations.emplace_back();
    return entry;
}

void export_logic(AgitextRun& run, const NumberedFile& logic, po::Catalogue& catalogue,
                  std::size_t& count) {
    const std::optional<LogicTexts> texts = read_logic_texts(logic.file);
    if (!texts) {
        run.incomplete = true;
        return;
    }
    const std::vector<std::uint8_t>& code = texts->messages.code;
    // The walk starts after the first two bytes of the code. The minimum keeps subspan within
    // range when the code is shorter than that.
    const agidata::MessageUses uses = agidata::find_message_uses(
        std::span<const std::uint8_t>(code).subspan(std::min<std::size_t>(2, code.size())));
    // Messages are numbered from 1 but stored from 0, so message 1 is texts[0].
    for (std::size_t k = 1; k <= texts->messages.texts.size(); ++k) {
        const std::optional<std::string>& message = texts->messages.texts[k - 1];
        // A missing message gives no entry, but its number stays taken, so the later ones keep
        // theirs.
        if (!message) continue;
        TextPlace place{TextPlace::Kind::message, logic.number, static_cast<unsigned>(k)};
        po::Entry entry = entry_for(place, logic.file.path, as_utf8(run, *message));
        // The uses are indexed by the message number itself. A message beyond their end counts as
        // used by no command.
        const std::uint16_t commands = k < uses.commands.size() ? uses.commands[k] : 0;
        std::string used_by;
        for (std::size_t c = 0; c < agidata::kMessageCommandCount; ++c) {
            // Bit c stands for command c: a value of 5, binary 101, names commands 0 and 2.
            if ((commands >> c & 1) == 0) continue;
            if (!used_by.empty()) used_by += ", ";
            used_by += agidata::message_command_name(static_cast<MessageCommand>(c));
        }
        entry.extracted_comments.push_back(used_by.empty() ? std::string(text::kUsedByNone)
                                                           : text::kUsedBy + used_by + ".");
        const auto uses_command = [&](MessageCommand c) {
            return (commands >> static_cast<unsigned>(c) & 1) != 0;
        };
        if (uses_command(MessageCommand::set_game_id)) {
            entry.extracted_comments.push_back(text::kGameIdLimit);
        }
        if (uses_command(MessageCommand::set_string)) {
            entry.extracted_comments.push_back(text::kSetStringLimit);
        }
        if (uses_command(MessageCommand::set_cursor_char)) {
            entry.extracted_comments.push_back(text::kCursorCharLimit);
        }
        // One walk covers the whole code of the logic, so if it stopped early the note goes on
        // each of its messages: a use further on may be absent from the list above.
        if (!uses.walked_whole) entry.extracted_comments.push_back(text::kWalkStopped);
        // The escapes are searched in the game's own bytes, not in the converted text.
        add_text_comments(entry, *message);
        catalogue.entries.push_back(std::move(entry));
        ++count;
    }
}

void export_items(AgitextRun& run, po::Catalogue& catalogue, std::size_t& count) {
    // A game without this file is not incomplete; there is simply nothing to export.
    if (!run.game.object) return;
    const std::optional<agidata::ObjectFile> object = read_object_texts(*run.game.object);
    if (!object) {
        run.incomplete = true;
        return;
    }
    for (std::size_t i = 0; i < object->items.size(); ++i) {
        const agidata::InventoryItem& item = object->items[i];
        // Items are numbered from 0 by their position in the file, unlike messages. The import
        // uses the same number as an index.
        po::Entry entry = entry_for({TextPlace::Kind::item, static_cast<unsigned>(i), 0},
                                    run.game.object->path, as_utf8(run, item.name));
        char room[80];
        // Two room values have wordings of their own, 255 for carried and 0 for nowhere; the
        // others are printed as a number.
        if (item.room == 255) {
            std::snprintf(room, sizeof room, "%s", text::kCarried);
        } else if (item.room == 0) {
            std::snprintf(room, sizeof room, "%s", text::kNowhere);
        } else {
            std::snprintf(room, sizeof room, text::kStartingRoom, unsigned{item.room});
        }
        entry.extracted_comments.push_back(room);
        add_text_comments(entry, item.name);
        catalogue.entries.push_back(std::move(entry));
        ++count;
    }
}

void export_views(AgitextRun& run, po::Catalogue& catalogue, std::size_t& count) {
    for (const NumberedFile& view : run.game.views) {
        const agidata::ViewDescriptionRead read = agidata::read_view_description(view.file.bytes);
        if (!read.ok) {
            std::fprintf(stderr, text::kMalformed, view.file.path.c_str(), read.error.c_str());
            run.incomplete = true;
            // One malformed view does not keep the remaining views from being exported.
            continue;
        }
        // A view without a description is normal and gives no entry, so a translator cannot add
        // one through the catalogue.
        if (!read.description) continue;
        po::Entry entry = entry_for({TextPlace::Kind::view_description, view.number, 0},
                                    view.file.path, as_utf8(run, read.description->text));
        entry.extracted_comments.push_back(text::kViewDescription);
        add_text_comments(entry, read.description->text);
        catalogue.entries.push_back(std::move(entry));
        ++count;
    }
}

void export_words(AgitextRun& run, po::Catalogue& catalogue, std::size_t& count) {
    if (!run.game.words) return;
    const std::optional<agidata::WordsFile> words = read_words_texts(*run.game.words);
    if (!words) {
        run.incomplete = true;
        return;
    }
    // The map is ordered by group number, so the entries come out in that order wherever the
    // groups stand in the file.
    for (const auto& [group, members] : word_groups(*words)) {
        po::Entry entry = entry_for({TextPlace::Kind::word_group, group, 0}, run.game.words->path,
                                    as_utf8(run, joined_words(members)));
        // These entries carry no note on escapes; the groups 0, 1 and 9999 get an extra
        // explanation each.
        entry.extracted_comments.push_back(text::kWords);
        if (group == 0) entry.extracted_comments.push_back(text::kGroup0);
        if (group == 1) entry.extracted_comments.push_back(text::kGroup1);
        if (group == 9999) entry.extracted_comments.push_back(text::kGroup9999);
        catalogue.entries.push_back(std::move(entry));
        ++count;
    }
}

}  // namespace

std::string export_catalogue(AgitextRun& run) {
    po::Catalogue catalogue;
    // With neither context nor id this entry is the catalogue's header, which is how the import
    // knows it and skips it.
    po::Entry header;
    header.translator_comments.push_back(text::kHeaderComment);
    header.flags.push_back("fuzzy");
    // The 32 extra characters leave room for the version. sizeof gives the text's length only
    // while kHeader is an array; for a pointer it would give the pointer's size.
    char fields[sizeof text::kHeader + 32];
    std::snprintf(fields, sizeof fields, text::kHeader, agitools::version);
    header.translations.push_back(fields);
    catalogue.entries.push_back(std::move(header));

    // A reference, so the exporters count straight into the run. The counters are added to and not
    // cleared here.
    ExportCounts& counts = run.exported;
    for (const NumberedFile& logic : run.game.logics) {
        export_logic(run, logic, catalogue, counts.messages);
    }
    export_items(run, catalogue, counts.items);
    export_views(run, catalogue, counts.views);
    export_words(run, catalogue, counts.groups);
    return po::write_po(catalogue);
}

}  // namespace agitext
