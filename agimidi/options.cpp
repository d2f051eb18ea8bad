/*
 * Turns the command-line arguments into Settings and refuses what the chosen command cannot use.
 * parse_options walks the arguments once, passing values on to parse_voice_map and seconds_of, and
 * then checks the rules that need the whole line, such as --from coming before --to. A refusal
 * prints its message, then the usage, and gives status 1; the settings may be partly filled by
 * then. sound_number_of works on file names instead and shares whole_number with the voice map.
 */
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "agimidi/messages.h"
#include "agimidi/run.h"
#include "agitools/standard_questions.h"
#include "platform/files.h"

namespace agimidi {

namespace {

int usage() {
    std::fputs(text::kUsage, stderr);
    return 1;
}

// Takes digits alone, with no sign or space. At most five of them keep the value at or below
// 99999, so atoi cannot overflow.
std::optional<int> whole_number(const std::string& text) {
    if (text.empty() || text.size() > 5) return {};
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return {};
    }
    return std::atoi(text.c_str());
}

std::optional<double> seconds_of(const std::string& text) {
    if (text.empty()) return {};
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so anything but the terminator there
    // means trailing text, as in 1.5s, or no number at all. It also accepts inf and nan, which
    // isfinite refuses.
    if (*end != '\0' || !std::isfinite(value) || value < 0) return {};
    return value;
}

// Keeps empty parts, so that places still count: c1,,t5 gives c1, an empty text and t5.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        // Without a further separator `at` is npos, and the overlong count makes substr take the
        // rest.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::optional<std::vector<VoiceSources>> parse_voice_map(const std::string& text) {
    const std::vector<std::string> items = split(text, ',');
    if (items.size() > 4) return {};
    // Voices that the text does not reach stay empty: c1,c2 leaves the third and fourth without
    // sources.
    std::vector<VoiceSources> map(4);
    for (std::size_t v = 0; v < items.size(); ++v) {
        if (items[v].empty() || items[v] == "-") continue;
        for (const std::string& source : split(items[v], '+')) {
            // An empty source, as after the + in c1+, gets no number, and its source[0] is the
            // terminating zero, so it ends in the refusal below.
            const std::optional<int> number =
                source.size() > 1 ? whole_number(source.substr(1)) : std::nullopt;
            const char kind =
                static_cast<char>(std::tolower(static_cast<unsigned char>(source[0])));
            if (kind == 'c' && number && *number >= 1 && *number <= 16) {
                map[v].channels.push_back(*number);
            } else if (kind == 't' && number && *number >= 1) {
                map[v].tracks.push_back(*number);
            } else {
                return {};
            }
        }
    }
    return map;
}

// Snd.12.MID is lowered, loses .mid and then snd., and leaves 12. A remainder such as song or 256
// gives nothing.
std::optional<unsigned> sound_number_of(const std::string& path) {
    std::string name = lower(platform::utf8_from_path(platform::path_from_utf8(path).filename()));
    for (const char* extension : {".mid", ".midi"}) {
        const std::string end = extension;
        if (name.size() > end.size() && name.ends_with(end)) {
            name.resize(name.size() - end.size());
            break;
        }
    }
    if (name.starts_with("snd.")) name.erase(0, 4);
    const std::optional<int> number = whole_number(name);
    if (!number || *number > 255) return {};
    return static_cast<unsigned>(*number);
}

std::optional<int> parse_options(const std::vector<std::string>& args, Settings& settings) {
    if (std::optional<int> status =
            agitools::answer_standard_question(args, "agimidi", text::kUsage)) {
        return *status;
    }
    std::size_t first = 0;
    // The command counts only as the first argument; anywhere else import is taken as a file name.
    if (!args.empty() && args[0] == "import") {
        settings.command = Command::import_midi;
        first = 1;
    }
    const bool importing = settings.command == Command::import_midi;
    bool options_end = false;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone - is shorter than two characters and so counts as an input.
        if (options_end || arg.size() < 2 || arg[0] != '-') {
            settings.inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        if (arg == "--no-drums") {
            if (!importing) {
                std::fprintf(stderr, text::kWrongDirection, arg.c_str());
                return usage();
            }
            settings.import.no_drums = true;
            continue;
        }
        if (arg != "-o" && arg != "--from" && arg != "--to" && arg != "--voices") {
            std::fprintf(stderr, text::kUnknownOption, arg.c_str());
            return usage();
        }
        if (arg != "-o" && !importing) {
            std::fprintf(stderr, text::kWrongDirection, arg.c_str());
            return usage();
        }
        if (i + 1 == args.size()) {
            std::fprintf(stderr, text::kMissingArgument, arg.c_str());
            return usage();
        }
        // The next argument is the value whatever it looks like: --from -1 reaches seconds_of,
        // which refuses it as negative. Stepping `i` here keeps the loop from reading the value
        // again as an input.
        const std::string& value = args[++i];
        if (arg == "-o") {
            settings.output = value;
        } else if (arg == "--voices") {
            settings.import.voices = parse_voice_map(value);
            if (!settings.import.voices) {
                std::fprintf(stderr, text::kBadVoiceMap, value.c_str());
                return usage();
            }
        } else {
            const std::optional<double> time = seconds_of(value);
            if (!time) {
                std::fprintf(stderr, text::kBadSeconds, arg.c_str(), value.c_str());
                return usage();
            }
            (arg == "--from" ? settings.import.from_seconds : settings.import.to_seconds) = time;
        }
    }
    if (settings.inputs.empty()) {
        std::fputs(text::kNoInput, stderr);
        return usage();
    }
    if (settings.import.from_seconds && settings.import.to_seconds &&
        *settings.import.from_seconds >= *settings.import.to_seconds) {
        std::fputs(text::kFromAfterTo, stderr);
        return usage();
    }
    // For an import -o names one file, which several inputs would have to share; for an export it
    // is a folder and takes any number of them.
    if (importing && settings.output && settings.inputs.size() != 1) {
        std::fputs(text::kOutputForOne, stderr);
        return usage();
    }
    return std::nullopt;
}

}  // namespace agimidi
