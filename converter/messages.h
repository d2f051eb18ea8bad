#pragma once

// Every text that Tollisend writes, byte for byte. Texts with "%s" are
// printf formats, filled with the argument or file name named beside them.

namespace converter {

// Standard output, when fewer than two file names were given.
inline constexpr const char kUsageText[] =
    "Tollisend v1.02\n"
    "\n"
    "Usage:\t\tTollisend SNDname VGMname [options]\n\nOptions:\n"
    "--overwrite\tOverwrite output files if they exist.\n"
    "--nooverwrite\tDo not overwrite output files if they exist (default).\n"
    "--loop\t\tSet VGM loop fields to continuously loop the entire file (1).\n"
    "--noloop\tLeave the loop fields empty in the output file (1, default).\n"
    "--endticks\tAdditional ticks to wait at end (default: 0).\n"
    "--envelopes2\tApply AGI v2.9xx envelopes to all notes (2).\n"
    "--envelopes3\tApply AGI v3 envelopes to all notes (2).\n"
    "--noenvelopes\tLeave note envelopes as they are (default).\n"
    "--fixstuck\tFix stuck notes in AGI v1 files.\n"
    "--nofixstuck\tDo not fix stuck notes in AGI v1 files (default).\n"
    "--title\t\tSpecify an English title for the GD3 tag. (3).\n"
    "--fbsn\t\tSpecify SN76489-specific noise feedback pattern (default).\n"
    "--fbncr\t\tSpecify NCR8496-specific noise feedback pattern.\n"
    "\n"
    "\n(1) Only valid on AGI sound files; GAL sound files include loop information."
    "\n(2) Only valid on AGI v2/3 files; ignored on AGI v1 and GAL files."
    "\n(3) Requires a newline-separated text file named GD3.INF in the current\n"
    "    directory that species all the other fields for the GD3 tag.\n";


// Standard error. %s: the argument.
inline constexpr const char kUnknownArgument[] = "%s: unknown argument; ignoring.\n";
inline constexpr const char kTitleMissing[] =
    "--title requires an argument that was not given; ignoring.\n";
inline constexpr const char kEndTicksMissing[] =
    "--endticks requires an argument that was not given; ignoring.\n";
inline constexpr const char kThirdFileName[] = "More than two filenames specified; exiting.\n";
inline constexpr const char kGd3NotFound[] =
    "GD3.INF not found => Ignoring titles given on the command line.\n";
// %s: the output name.
inline constexpr const char kOutputExists[] =
    "%s: File already exists, and --overwrite was not specified.\n";
// An input too short to hold a format. %s: the input name.
inline constexpr const char kInputTooShort[] =
    "%s: File is shorter than 2 bytes, so it is no sound file; exiting.\n";
// More samples than the VGM header's 32-bit fields hold. %s: the input name.
inline constexpr const char kSoundTooLong[] =
    "%s: Sound is too long for a VGM file (more than 4294967295 samples); exiting.\n";

}  // namespace converter
