#pragma once

// Every text that agimidi writes, byte for byte. Everything but --help and --version goes to
// standard error. Texts with "%s", "%zu", "%d" or "%.3f" are printf formats, filled with what
// is named beside them.

namespace agimidi::text {

inline constexpr const char kUsage[] =
    "Usage: agimidi [-o DIR] SOUND...\n"
    "       agimidi import [--from SECONDS] [--to SECONDS] [--voices MAP] [--no-drums]\n"
    "                      [-o FILE] MIDI...\n"
    "\n"
    "Converts AGI v2/v3 sounds (snd/SND.5) to Standard MIDI Files (SND.5.mid) and MIDI files\n"
    "back to sounds (SND.5.mid or 5.mid to snd/SND.5). A sound made into MIDI and back is the\n"
    "same, byte for byte.\n"
    "\n"
    "-o DIR\t\tThe folder to write the MIDI files to (default: the current folder).\n"
    "import\t\tWrite the MIDI files given as sounds.\n"
    "--from SECONDS\tImport from this time on (import).\n"
    "--to SECONDS\tImport up to this time (import).\n"
    "--voices MAP\tWhich channels (cN) or tracks (tN) each voice plays, voices 1-3 then\n"
    "\t\tthe noise voice, separated by commas; + joins sources, - leaves a voice\n"
    "\t\tempty: --voices c1,c2+c4,t5,c10 (import).\n"
    "--no-drums\tLeave out the percussion channel 10 (import).\n"
    "-o FILE\t\tThe sound to write, for one MIDI file (import).\n"
    "--help\t\tShow this text.\n"
    "--version\tShow the version.\n";

// Command line. %s: the argument.
inline constexpr const char kUnknownOption[] = "agimidi: %s: unknown option.\n";
inline constexpr const char kMissingArgument[] =
    "agimidi: %s requires an argument that was not given.\n";
inline constexpr const char kWrongDirection[] = "agimidi: %s: only an option of agimidi import.\n";
// %s: the option, then its argument.
inline constexpr const char kBadSeconds[] = "agimidi: %s %s: not a time in seconds.\n";
inline constexpr const char kBadVoiceMap[] =
    "agimidi: --voices %s: not a map such as c1,c2+c4,t5,c10 (at most four voices).\n";
inline constexpr const char kFromAfterTo[] = "agimidi: --from must come before --to.\n";
inline constexpr const char kNoInput[] = "agimidi: no file given; see agimidi --help.\n";
inline constexpr const char kOutputForOne[] = "agimidi: -o FILE takes one MIDI file.\n";

// Reading. %s: the file.
inline constexpr const char kNotASound[] =
    "agimidi: %s: not an AGI v2/v3 sound (it does not begin with the offset 8).\n";
// %s: the file, %zu: the byte offset, %s: what is wrong.
inline constexpr const char kMidiError[] = "agimidi: %s: byte %zu: %s.\n";
// Each line of the import's report is written as "agimidi: FILE: LINE\n".
// %s: the file.
inline constexpr const char kNoNumber[] =
    "agimidi: %s: no sound number in the name (SND.5.mid, 5.mid); give -o FILE.\n";

// The import's report, filled into kReport. %.3f: seconds; %d: a channel 1-16; %s: a pitch.
inline constexpr const char kNoNotes[] = "no notes";
inline constexpr const char kDroppedNoVoice[] =
    "%.3f s: channel %d, %s: dropped, all voices play higher or newer notes";
inline constexpr const char kCut[] =
    "%.3f s: channel %d, %s: cut at %.3f s by a higher or newer note";
inline constexpr const char kDroppedShort[] =
    "%.3f s: channel %d, %s: dropped, shorter than a tick (1/60 s)";
inline constexpr const char kDroppedUnmapped[] =
    "%.3f s: channel %d, %s: dropped, no voice of --voices plays it";
// %zu: notes.
inline constexpr const char kDroppedDrums[] = "%zu percussion notes left out (--no-drums)";
// %zu: notes, %s: the lowest pitch, then the lowest note raised, %.3f its time, %d its channel.
inline constexpr const char kRaised[] =
    "%zu notes below %s, the lowest pitch, raised by octaves; the lowest was %s at %.3f s on "
    "channel %d";
inline constexpr const char kUnended[] =
    "%.3f s: channel %d, %s: never ended; ends at the end of the file (%.3f s)";
// %.1f: milliseconds, %.3f: seconds.
inline constexpr const char kRounding[] =
    "times rounded to ticks of 1/60 s; the largest change was %.1f ms, at %.3f s";
// %zu: bytes, %.3f: seconds.
inline constexpr const char kTooLong[] =
    "the sound would take %zu bytes, more than the 65535 a sound holds; it fits up to %.3f s "
    "(take a part with --from and --to)";

// Writing. %s: the input, %s: the output.
inline constexpr const char kWritten[] = "agimidi: %s: written to %s.\n";
inline constexpr const char kNothingWritten[] = "agimidi: nothing was written.\n";
inline constexpr const char kPartlyWritten[] =
    "agimidi: only some of the files were replaced; run again.\n";
// %s: the file, %s: the system's text.
inline constexpr const char kFileError[] = "agimidi: %s: %s\n";

}  // namespace agimidi::text
