#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "agilogic/dialect.h"
#include "agilogic/logic_game.h"

namespace agilogic {

enum class Command { decompile, compile, check, help };

struct Settings {
    Command command = Command::decompile;
    std::optional<Dialect> dialect;     // nothing: the default of the command (and extension)
    std::optional<std::string> output;  // "-": standard output
    std::vector<std::string> inputs;    // LOGIC or SOURCE files; empty: the defaults
    std::vector<std::string> names;     // --names files, in the order given
    bool no_names = false;              // --no-names: not even the game's names (lgc)
    bool force = false;                 // --force: replace edited sources
    bool warnings_are_errors = false;   // -Werror
};

// A file to write, by its name, with its bytes.
struct OutputFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// The whole run in the current directory, for the arguments after the program name. Returns
// the exit status.
int run_agilogic(const std::vector<std::string>& args);

// Reads the command line into `settings`. Returns nothing after writing the usage or a
// message, with the status the run ends with (0 for --help and --version).
std::optional<int> parse_options(const std::vector<std::string>& args, Settings& settings);

// The logic number a file's name gives: `logic.<n>.txt`, `logic.<n>.lgc`, `Logic<n>.txt`,
// `logic.<nnn>`, `RM.<n>.txt` and `RM.<n>` (stems in any letter case), or, for another `.lgc`
// name, the .wag's [Logic<n>] ID that names the file (without its extension, any letter case).
// Nothing when the name gives no number from 0 to 255.
std::optional<unsigned> logic_number_of(const std::string& path, const LogicGame& game);

// The source dialect of a file by its extension: `.lgc` (any case), else `.txt`.
Dialect dialect_of(const std::string& path);

int run_decompile(const Settings& settings, const LogicGame& game);
// Compiles and writes the logics; for `check`, compiles and reports only.
int run_compile(const Settings& settings, const LogicGame& game);

// Writes `bytes` to standard output as they are; false after reporting a failure.
bool write_standard_output(std::span<const std::uint8_t> bytes);

// Writes every file under a temporary name, then renames all into place; a file that already
// holds its bytes is left untouched. False after reporting; the files are then as they were
// unless a rename failed after others were done (reported).
bool write_outputs(const std::vector<OutputFile>& outputs);

}  // namespace agilogic
