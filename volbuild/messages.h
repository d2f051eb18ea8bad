#pragma once

// Every text that volbuild writes, byte for byte, all of it to standard error but the answers to
// --help and --version. Texts with "%s"
// are printf formats, filled with the file name named beside them.

namespace volbuild::text {

// An unknown option, a missing option argument or a file name given.
inline constexpr const char kUsage[] =
    "Usage: volbuild [--v3 PREFIX] [--overwrite] [--nocompress] [--volume-size BYTES]\n"
    "\n"
    "Run in a folder holding lgc/, pic/, view/ and snd/ as Gravick writes them; writes the\n"
    "game's directory and volume files there.\n"
    "\n"
    "--v3 PREFIX\t\tWrite an AGI v3 game, PREFIXDIR and PREFIXVOL.n (default: an AGI v2\n"
    "\t\t\tgame, LOGDIR, PICDIR, VIEWDIR, SNDDIR and VOL.n).\n"
    "--overwrite\t\tReplace the game's files if they exist.\n"
    "--nocompress\t\tStore AGI v3 resources without compression.\n"
    "--volume-size BYTES\tStart a new volume file where a record would end past BYTES\n"
    "\t\t\t(default: 1048576).\n";


// %s: the option.
inline constexpr const char kUnknownOption[] = "%s: unknown option.\n";
inline constexpr const char kMissingArgument[] = "%s requires an argument that was not given.\n";
// %s: the text given after --volume-size.
inline constexpr const char kBadVolumeSize[] =
    "%s: not a volume size (a number of bytes from 1 to 4294967295).\n";
// %s: the text given after --v3.
inline constexpr const char kBadPrefix[] =
    "%s: not usable as a prefix, since %sDIR would not be read as a combined directory.\n";

// %s: the resource file.
inline constexpr const char kResourceTooLong[] = "%s: longer than 65535 bytes.\n";
inline constexpr const char kNumberTooHigh[] = "%s: resource number above 255.\n";
inline constexpr const char kRecordTooLarge[] =
    "%s: its record of %llu bytes does not fit in a volume of %llu bytes.\n";
// A logic stored as it is, since neither or both of the two forms fit its message texts.
inline constexpr const char kMessageFormUnknown[] =
    "%s: cannot tell whether its messages are encrypted; stored as they are.\n";
inline constexpr const char kNoResources[] =
    "No resources found: nothing in lgc/RM.n, pic/PIC.n, view/VIEW.n or snd/SND.n.\n";
inline constexpr const char kTooManyVolumes[] =
    "The resources need more than 16 volume files; nothing was written.\n";
// %s: the volume file whose name would be cut when read back.
inline constexpr const char kVolumeNameTooLong[] =
    "%s: volume file name longer than 15 characters; the game could not read it.\n";

// %s: the output file.
inline constexpr const char kOutputExists[] =
    "%s: File already exists, and --overwrite was not specified.\n";
// %s: the output file, then the system's text for the error.
inline constexpr const char kReplaceFailed[] = "%s: %s\n";
inline constexpr const char kNothingReplaced[] =
    "Nothing was written; the game's files are as they were.\n";
// After a rename into place failed when others had been done.
inline constexpr const char kPartlyReplaced[] =
    "Only some of the game's files were replaced; the game is incomplete until volbuild runs "
    "again.\n";
// %s: a volume file of a higher number than the run wrote.
inline constexpr const char kOldVolumeLeft[] =
    "%s: left alone; the new directories do not refer to it.\n";

}  // namespace volbuild::text
