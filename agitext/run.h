#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace agitext {

enum class Direction { none, export_texts, import_texts };

struct Settings {
    Direction direction = Direction::none;
    unsigned code_page = 437;
    std::string output = "messages.pot";  // export; "-" for standard output
    std::string catalogue;                // import
    bool dry_run = false;
};

// One file of the game, by its name relative to the game folder as found (any letter case).
struct GameFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

struct NumberedFile {
    unsigned number = 0;
    GameFile file;
};

// The game's files that hold texts, read whole; logics and views by number.
struct GameTexts {
    std::vector<NumberedFile> logics;
    std::vector<NumberedFile> views;
    std::optional<GameFile> object;
    std::optional<GameFile> words;
};

// What an import counted, for the closing line.
struct ImportCounts {
    std::size_t translated = 0;
    std::size_t kept = 0;
    std::size_t fuzzy = 0;
    std::size_t unmatched = 0;
};

// What an export wrote, for the closing line.
struct ExportCounts {
    std::size_t messages = 0;
    std::size_t items = 0;
    std::size_t views = 0;
    std::size_t groups = 0;
};

// One run's state: the settings, the code page, the game's text files, and the files to write.
struct AgitextRun {
    Settings settings;
    platform::CodePage page;
    GameTexts game;
    ExportCounts exported;
    ImportCounts counts;
    std::vector<GameFile> outputs;  // what the import rewrites, by the names they replace
    bool incomplete = false;        // something was left out: the run ends with status 1
};

// The whole run in the current directory, for the arguments after the program name. Returns
// the exit status.
int run_agitext(const std::vector<std::string>& args);

// Reads the command line into `settings`. Returns nothing after writing the usage or a
// message, with the status the run ends with (0 for --help and --version).
std::optional<int> parse_options(const std::vector<std::string>& args, Settings& settings);

// Finds lgc/RM.n, view/VIEW.n, OBJECT and WORDS.TOK in the current directory (any letter case)
// and reads them. Names a missing OBJECT or WORDS.TOK; marks the run incomplete after naming a
// file that cannot be read.
void load_game(AgitextRun& run);

// The PO template of every text of `run.game`, in a stable order: logics by number and message
// number, then inventory items, view descriptions, word groups. Files whose texts cannot be read
// are named on standard error, left out and mark the run incomplete.
std::string export_catalogue(AgitextRun& run);

// Reads the catalogue `po_text` (named `po_name` in messages) and puts into `run.outputs` every
// game file that holds a translated entry, with its new bytes. Returns false after naming every
// error (of the catalogue, its entries or the files they go into); `run.outputs` is then empty.
bool import_catalogue(AgitextRun& run, const std::string& po_name, std::string_view po_text);

// Writes `run.outputs` under temporary names beside the files they replace and renames them into
// place once all were written. False after reporting; the game's files are then as they were
// unless a rename failed after others were done (reported).
bool write_outputs(const AgitextRun& run);

}  // namespace agitext
