#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agimidi/convert.h"

namespace agimidi {

enum class Command { export_midi, import_midi };

struct Settings {
    Command command = Command::export_midi;
    std::optional<std::string> output;  // export: the folder; import: the sound file
    ImportSettings import;
    std::vector<std::string> inputs;
};

// Reads the command line into `settings`. Returns nothing to go on, or the status to end with
// after writing the usage, a message, or the answer to --help or --version.
std::optional<int> parse_options(const std::vector<std::string>& args, Settings& settings);

// "c1,c2+c4,t5,c10": for each voice in turn, the channels and tracks it plays; "-" or nothing
// for none. Nothing when the text is no such map.
std::optional<std::vector<VoiceSources>> parse_voice_map(const std::string& text);

// The sound number a MIDI file's name gives (SND.5.mid, 5.mid, any letter case), 0-255.
std::optional<unsigned> sound_number_of(const std::string& path);

// The whole run, for the arguments after the program name. Returns the exit status: 0 only
// when every file was converted and written.
int run_agimidi(const std::vector<std::string>& args);

}  // namespace agimidi
