#pragma once

// Every text that agitext writes, byte for byte. The catalogue goes to standard output only with
// "-o -"; everything else goes to standard error. Texts with "%s" or "%zu" are printf formats,
// filled with what is named beside them.

namespace agitext::text {

inline constexpr const char kUsage[] =
    "Usage: agitext export [--charset CP] [-o FILE]\n"
    "       agitext import [--charset CP] [--dry-run] FILE\n"
    "\n"
    "Run in a game folder holding lgc/ and view/ as Gravick writes them, with the game's\n"
    "OBJECT and WORDS.TOK.\n"
    "\n"
    "export\t\tWrite every text a player sees into a PO template (default messages.pot).\n"
    "import FILE\tWrite the translations of the catalogue FILE back into the game's files.\n"
    "--charset CP\tThe code page of the game's texts (default 437; also 850, 852, 866,\n"
    "\t\t1250, 1251, 1252, ...).\n"
    "-o FILE\t\tThe template to write (export); - for standard output.\n"
    "--dry-run\tCheck everything, write nothing (import).\n"
    "--help\t\tShow this text.\n"
    "--version\tShow the version.\n";

// %s: the argument.
inline constexpr const char kUnknownOption[] = "%s: unknown option.\n";
inline constexpr const char kMissingArgument[] = "%s requires an argument that was not given.\n";
inline constexpr const char kExtraArgument[] = "%s: one argument too many.\n";
inline constexpr const char kNoCatalogue[] = "import needs the catalogue to read.\n";
// %s: the option that does not belong to the direction.
inline constexpr const char kWrongDirection[] = "%s: not an option of this direction.\n";
// %s: the text given after --charset.
inline constexpr const char kUnknownCodePage[] =
    "%s: not a code page of one byte per character that this system knows.\n";

// %s: the file.
inline constexpr const char kFileMissing[] = "%s: not found; its texts are left out.\n";
// %s: the file, then what is wrong with it.
inline constexpr const char kMalformed[] = "%s: malformed (%s); its texts are left out.\n";
inline constexpr const char kMessagesUnclear[] =
    "%s: cannot tell whether its messages are encrypted; they are left out.\n";

// Export. %zu: entries; %s: the catalogue written.
inline constexpr const char kExported[] =
    "%zu entries (%zu messages, %zu items, %zu view descriptions, %zu word groups) written "
    "to %s.\n";
inline constexpr const char kStandardOutput[] = "standard output";

// Import. %s: the catalogue, %zu: its line, %s: the error.
inline constexpr const char kSyntaxError[] = "%s:%zu: %s\n";
// %s: the catalogue, then the charset its header names.
inline constexpr const char kNotUtf8[] =
    "%s: the catalogue is in %s; convert it to UTF-8 first (msgconv -t UTF-8).\n";
// %s: the catalogue, %zu: the entry's line, %s: the entry's context, then what is wrong.
inline constexpr const char kEntryError[] = "%s:%zu: %s: %s\n";
// %s: the catalogue, %zu: the entry's line, %s: the entry's context or msgid.
inline constexpr const char kNoSuchText[] = "%s:%zu: %s: matches no text of the game.\n";
// %s: the game file, then what is wrong (the system's text for an error).
inline constexpr const char kFileError[] = "%s: %s\n";
// %zu: translated, kept, skipped (fuzzy), unmatched.
inline constexpr const char kCounts[] =
    "%zu entries translated, %zu kept, %zu skipped as fuzzy, %zu matching no text.\n";
// %zu: the number of files.
inline constexpr const char kRewritten[] = "%zu files rewritten.\n";
inline constexpr const char kDryRun[] = "Dry run: %zu files would be rewritten; nothing written.\n";
inline constexpr const char kNothingWritten[] =
    "Nothing was written; the game's files are as they were.\n";
inline constexpr const char kPartlyReplaced[] =
    "Only some of the game's files were replaced; run the import again.\n";

// What an entry's problem is, filled into kEntryError. %s: a character's name (U+00E4).
inline constexpr const char kNoByteFor[] = "%s has no byte in code page %u";
inline constexpr const char kNotUtf8Text[] = "not UTF-8 text";
inline constexpr const char kHoldsNul[] = "holds a NUL character";
inline constexpr const char kDuplicateEntry[] = "a second entry for this text";
inline constexpr const char kEmptyWord[] = "an empty word";
// %s: the word.
inline constexpr const char kWordUnmatchable[] =
    "\"%s\": the parser never matches it (only a-z first, no upper case, no bytes >= 0x80)";
// %s: the word, %u: the other group.
inline constexpr const char kWordInTwoGroups[] = "\"%s\" is also in group %u";

// Extracted comments of the catalogue's entries.
inline constexpr const char kUsedBy[] = "Used by: ";
inline constexpr const char kUsedByNone[] =
    "Named by no command directly (through a variable, %m or %g, or not at all).";
inline constexpr const char kWalkStopped[] =
    "The logic's code could not be walked to its end: uses past that point are not listed.";
inline constexpr const char kSetStringLimit[] = "set.string keeps only 39 characters.";
inline constexpr const char kCursorCharLimit[] = "set.cursor.char uses only the first character.";
inline constexpr const char kGameIdLimit[] =
    "set.game.id: this is the saved-game ID; do not translate it.";
inline constexpr const char kKeepEscapes[] = "Keep these escapes: ";
// %u: the room.
inline constexpr const char kStartingRoom[] = "Inventory item; starts in room %u.";
inline constexpr const char kCarried[] = "Inventory item; the player carries it from the start.";
inline constexpr const char kNowhere[] = "Inventory item; in no room at the start.";
inline constexpr const char kViewDescription[] = "Shown by show.obj under the view's picture.";
inline constexpr const char kWords[] =
    "Words of one parser group, separated by |: lower-case a-z words, each in one group only.";
inline constexpr const char kGroup0[] = "Group 0: words the parser drops (a, the, ...).";
inline constexpr const char kGroup1[] = "Group 1: the placeholder said uses for any one word.";
inline constexpr const char kGroup9999[] =
    "Group 9999: the placeholder said uses for the rest of the line.";

// The catalogue's header entry. %s: the version.
inline constexpr const char kHeader[] =
    "Project-Id-Version: PACKAGE VERSION\n"
    "Report-Msgid-Bugs-To: \n"
    "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
    "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
    "Language-Team: LANGUAGE <LL@li.org>\n"
    "Language: \n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: 8bit\n"
    "X-Generator: agitext %s\n";
inline constexpr const char kHeaderComment[] =
    "Texts of an AGI game, exported by agitext. Translate them, then run agitext import.";

}  // namespace agitext::text
