#pragma once

// Every text that agilogic writes, byte for byte, all on standard error. Texts with "%s" or
// "%zu" are printf formats, filled with what is named beside them.

namespace agilogic::text {

inline constexpr const char kUsage[] =
    "Usage: agilogic decompile [--dialect txt|lgc] [--names FILE]... [--no-names] [--force]\n"
    "                          [-o DIR|-] [LOGIC...]\n"
    "       agilogic compile [--dialect txt|lgc] [-Werror] [-o FILE|-] [SOURCE...]\n"
    "       agilogic check [--dialect txt|lgc] [-Werror] [SOURCE...]\n"
    "       agilogic help\n"
    "\n"
    "Run in a game folder holding lgc/ as Gravick writes it, with the game's OBJECT and\n"
    "WORDS.TOK (and, where the game has them, globals.txt and its .wag file).\n"
    "\n"
    "decompile\tWrite each logic (default: every lgc/RM.<n>; a bare number N is\n"
    "\t\tlgc/RM.N) as source to DIR/logic.<n>.txt or DIR/logic.<n>.lgc. A source\n"
    "\t\tthat differs from what would be written (an edited one) is kept.\n"
    "compile\t\tWrite each SOURCE (default: every source in src/) to lgc/RM.<n>, the\n"
    "\t\tnumber taken from the file's name.\n"
    "check\t\tCompile each SOURCE and report, writing nothing.\n"
    "help\t\tShow this text.\n"
    "--dialect D\tThe source dialect: txt or lgc (default: txt for decompile; for compile,\n"
    "\t\tlgc for .lgc files and txt for the others).\n"
    "--names FILE\tWrite the names of FILE's #define lines for the numbers they stand\n"
    "\t\tfor, and #include FILE (decompile; may be given again). In lgc the\n"
    "\t\tgame's names (reserved, globals.txt, the .wag's IDs) are written too.\n"
    "--no-names\tWrite numbers, not the game's names (decompile, lgc).\n"
    "--force\t\tReplace sources that differ from what decompiling writes.\n"
    "-Werror\t\tTake every warning as an error.\n"
    "-o DIR\t\tThe folder the sources go to (decompile; default src).\n"
    "-o FILE\t\tThe logic to write (compile, with a single SOURCE).\n"
    "-o -\t\tWrite the one source or logic to standard output.\n"
    "--help\t\tShow this text.\n"
    "--version\tShow the version.\n";

// %s: the argument.
inline constexpr const char kUnknownOption[] = "%s: unknown option.\n";
// %s: the command as given.
inline constexpr const char kUnknownCommand[] = "unknown command '%s'\n";
// %s: the command as given, %s: the command meant.
inline constexpr const char kUnknownCommandNear[] = "unknown command '%s'; did you mean '%s'?\n";
// %s: the option, %s: the command.
inline constexpr const char kNotAnOptionOf[] = "%s: not an option of %s.\n";
inline constexpr const char kStandardOutputNeedsOne[] =
    "-o - writes one file to standard output: give a single LOGIC or SOURCE with it.\n";
inline constexpr const char kMissingArgument[] = "%s requires an argument that was not given.\n";
inline constexpr const char kUnknownDialect[] = "%s: not a dialect (txt or lgc).\n";
inline constexpr const char kOutputNeedsOneSource[] =
    "-o FILE names one logic: give a single SOURCE with it.\n";
inline constexpr const char kNoSources[] = "%s: no logic source in it.\n";
inline constexpr const char kNoLogics[] = "%s: no logic in it.\n";

// %s: a file of the game that could not be read, and why.
inline constexpr const char kGameFileError[] = "%s\n";
// %s: the file, then the system's text for the error.
inline constexpr const char kFileError[] = "%s: %s\n";
// %s: the file named.
inline constexpr const char kNoNumber[] =
    "%s: cannot tell the logic's number from its name (logic.<n>.txt, logic.<n>.lgc, "
    "Logic<n>.txt, logic.<nnn>, RM.<n>.txt, RM.<n> or a .wag logic ID).\n";
// %s: the file, %zu: the number, %s: the other file.
inline constexpr const char kSameNumber[] = "%s: logic %zu again (also %s).\n";
// %s: the logic, %zu: the offset in the resource, %s: why.
inline constexpr const char kCannotDecompile[] =
    "%s: offset %zu: %s; it cannot come back byte for byte, no source written.\n";
// %s: the source kept.
inline constexpr const char kEditedSource[] =
    "%s: differs from the source decompiling writes (edited?); kept as it is (--force "
    "replaces it).\n";
// %s: the game file, %s: the folder, %s: what is written as numbers.
inline constexpr const char kNoGameFile[] = "%s: warning: not in %s; %s are written as numbers\n";
// %s: the standard output's error.
inline constexpr const char kStandardOutputError[] = "standard output: %s\n";
// %zu: the count, %s: the folder.
inline constexpr const char kDecompiled[] = "%zu logics decompiled to %s.\n";
inline constexpr const char kCompiled[] = "%zu logics compiled.\n";
inline constexpr const char kNothingWritten[] =
    "Nothing was written; the files are as they were.\n";
inline constexpr const char kPartlyReplaced[] =
    "Only some of the files were replaced; run agilogic again.\n";

}  // namespace agilogic::text
