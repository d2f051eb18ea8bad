/*
 * Builds and extracts games in scratch directories for the volbuild tests, and reads messages back
 * the way the game interpreter would. A tree of resource files goes through build into a game, and
 * extract turns a game into a tree again; round_trip chains the two with matching arguments. Both
 * take the files they were given out of the result, so only new files are returned. The programs
 * run inside the test process on the current directory, with standard error captured.
 */
#include "tests/volbuild/volbuild_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "agidata/bytes.h"
#include "agidata/directory_entry.h"
#include "agidata/logic_messages.h"
#include "agidata/lzw.h"
#include "agidata/record_header.h"
#include "extractor/run.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"
#include "volbuild/run.h"

namespace volbuildtest {

namespace {

bool below_resource_folder(const std::string& name) {
    for (const char* folder : {"lgc/", "pic/", "view/", "snd/"}) {
        if (name.rfind(folder, 0) == 0) return true;
    }
    return false;
}

}  // namespace

// Works on the current directory, so the caller sets up a WorkDir first. GoogleTest permits one
// capture of standard error at a time: do not call this while another is open.
Outcome run_volbuild(const std::vector<std::string>& args) {
    testing::internal::CaptureStderr();
    int status = volbuild::run_volbuild(args);
    return {status, testing::internal::GetCapturedStderr()};
}

GameFiles extract(const GameFiles& game, const std::vector<std::string>& inputs) {
    testsupport::WorkDir dir;
    testsupport::write_game_files(dir.path, game);
    testing::internal::CaptureStderr();
    int status = extractor::run_extractor(inputs);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
    GameFiles tree = testsupport::read_tree(dir.path);
    for (const auto& [name, bytes] : game) tree.erase(name);
    return tree;
}

std::vector<std::string> extractor_inputs(const std::vector<std::string>& args) {
    auto v3 = std::find(args.begin(), args.end(), "--v3");
    // A --v3 given last has no prefix to read, so the check against the end comes before the
    // dereference. The arguments --v3 GR give GRDIR.
    if (v3 != args.end() && v3 + 1 != args.end()) return {*(v3 + 1) + "DIR"};
    return {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"};
}

GameFiles build(const GameFiles& tree, const std::vector<std::string>& args) {
    testsupport::WorkDir dir;
    testsupport::write_game_files(dir.path, tree);
    Outcome outcome = run_volbuild(args);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(without_unknown_form_notes(outcome.errors), "");
    GameFiles game = testsupport::read_tree(dir.path);
    for (const auto& [name, bytes] : tree) game.erase(name);
    return game;
}

std::string without_unknown_form_notes(const std::string& errors) {
    const std::string note =
        ": cannot tell whether its messages are encrypted; stored as they are.";
    std::istringstream lines(errors);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        // The size test comes first because the subtraction is unsigned and would wrap on a line
        // shorter than the note.
        bool is_note = line.size() > note.size() &&
                       line.compare(line.size() - note.size(), note.size(), note) == 0;
        if (!is_note) kept += line + "\n";
    }
    return kept;
}

GameFiles example_game(const std::string& folder) {
    GameFiles game;
    for (const auto& [name, bytes] :
         testsupport::read_tree(std::filesystem::path(EXAMPLES_DIR) / folder)) {
        if (name.rfind("expected/", 0) != 0) game[name] = bytes;
    }
    return game;
}

GameFiles round_trip(const GameFiles& tree, const std::vector<std::string>& args) {
    return extract(build(tree, args), extractor_inputs(args));
}

GameFiles resource_files(const GameFiles& files) {
    GameFiles resources;
    for (const auto& [name, bytes] : files) {
        std::size_t slash = name.find('/');
        // A second slash means a deeper folder: in snd/old/SND.1 the search starts after the slash
        // at position 3 and finds another at 7.
        if (!below_resource_folder(name) || name.find('/', slash + 1) != std::string::npos) {
            continue;
        }
        std::string file = name.substr(slash + 1);
        for (const char* stem : {"RM.", "PIC.", "VIEW.", "SND."}) {
            if (file.rfind(stem, 0) == 0) resources[name] = bytes;
        }
    }
    return resources;
}

// Brings two trees to one form so that they can be compared when the storage, and with it the
// encryption, has changed. Logics whose form is plain or cannot be told stay as they are, and the
// argument is not modified.
GameFiles with_plain_messages(const GameFiles& tree) {
    GameFiles plain = tree;
    for (auto& [name, bytes] : plain) {
        if (name.rfind("lgc/", 0) == 0 &&
            agidata::detect_message_form(bytes) == agidata::MessageForm::Encrypted) {
            agidata::toggle_message_encryption(bytes);
        }
    }
    return plain;
}

GameMessages interpreter_messages(const GameFiles& game, const std::optional<std::string>& prefix) {
    using agidata::HeaderForm;
    HeaderForm form = prefix ? HeaderForm::Long : HeaderForm::Short;
    std::string volume_stem = prefix.value_or("") + "VOL.";
    std::vector<std::uint8_t> directory;
    if (prefix) {
        // The combined directory: the logic directory runs from the first offset to the second.
        const std::vector<std::uint8_t>& combined = game.at(*prefix + "DIR");
        directory.assign(combined.begin() + agidata::u16le(combined.data()),
                         combined.begin() + agidata::u16le(combined.data() + 2));
    } else {
        directory = game.at("LOGDIR");
    }
    GameMessages messages;
    for (std::size_t number = 0; number < agidata::entry_count(directory.size()); ++number) {
        std::optional<agidata::DirectoryEntry> entry = agidata::entry_at(directory, number);
        if (!entry || agidata::is_absent(*entry)) continue;
        const std::vector<std::uint8_t>& volume =
            game.at(volume_stem + std::to_string(agidata::entry_volume(*entry)));
        // The directory tells only where a record starts, so the span runs to the end of the
        // volume until the header supplies the length.
        std::span<const std::uint8_t> record =
            std::span(volume).subspan(agidata::entry_offset(*entry));
        std::optional<agidata::RecordHeader> header = agidata::parse_record_header(record, form);
        if (!header) {
            ADD_FAILURE() << "no record header for logic " << number;
            continue;
        }
        std::span<const std::uint8_t> stored =
            record.subspan(agidata::header_size(form), header->stored_length);
        std::vector<std::uint8_t> logic(stored.begin(), stored.end());
        // Equal lengths mean that the logic was stored as it is, and so with encrypted messages,
        // even in AGI v3. Without a prefix the game is AGI v2, which does not compress.
        bool compressed = prefix && !agidata::picture_compressed(*header) &&
                          header->stored_length != header->length;
        if (compressed) {
            // The stored bytes are still read from the volume, so refilling the logic does not
            // disturb the input of the expansion.
            logic.assign(header->length, 0);
            agidata::lzw_expand(stored, logic);
        }
        std::string error;
        std::optional<agidata::LogicMessages> read =
            agidata::read_logic_messages(logic, !compressed, error);
        // A logic that cannot be read gets no entry, so a comparison with the original game's
        // messages shows it as missing.
        if (read) messages[static_cast<unsigned>(number)] = read->texts;
    }
    return messages;
}

}  // namespace volbuildtest
