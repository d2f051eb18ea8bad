/*
 * Runs the whole conversion: parses the options, converts the inputs one by one in memory, and
 * writes the results together at the end. export_one and import_one each turn one input into an
 * OutputFile, or print why not and return nothing. run_agimidi goes on after such a failure, so
 * that one run reports on all the inputs, but then writes none of the outputs. Folders are made
 * and write_outputs is called only once every input has been converted.
 */
#include "agimidi/run.h"

#include <cstdio>
#include <cstring>

#include "agidata/whole_file.h"
#include "agimidi/messages.h"
#include "midi/midi_file.h"
#include "platform/files.h"
#include "platform/replace_files.h"

namespace agimidi {

namespace {

// A finished result waiting in memory: the UTF-8 path it is to have and its whole content.
struct OutputFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// True when the file was read; otherwise says why not.
bool loaded(const std::string& path, agidata::LoadStatus status, int error) {
    if (status == agidata::LoadStatus::Ok) return true;
    // The NoMemory status stands for itself, so its text comes from ENOMEM and not from `error`.
    std::fprintf(
        stderr, text::kFileError, path.c_str(),
        status == agidata::LoadStatus::NoMemory ? std::strerror(ENOMEM) : std::strerror(error));
    return false;
}

std::optional<std::vector<std::uint8_t>> load(const std::string& path) {
    agidata::LoadedFile file = agidata::load_whole_file(path);
    if (!loaded(path, file.status, file.error)) return {};
    return std::move(file.bytes);
}

// Writes report lines to the unbuffered standard error, each after `prefix`: in large pieces,
// gathered in `piece`, not line by line.
void write_report(const std::string& prefix, std::string_view lines, std::string& piece) {
    constexpr std::size_t kPiece = 1 << 13;
    piece.reserve(kPiece);
    for (std::size_t at = 0; at < lines.size();) {
        // Each line must end with a newline, which is kept in the piece. Without one, find gives
        // npos, adding 1 wraps it to 0, and the loop would not move on.
        const std::size_t end = lines.find('\n', at) + 1;
        piece.append(prefix).append(lines.substr(at, end - at));
        at = end;
        // Writes once 7168 of the 8192 bytes are filled, which leaves 1024 for the next line
        // before the string has to grow. The last line also forces a write, so `piece` is empty
        // between calls and text comes out in order with other messages.
        if (piece.size() >= kPiece - 1024 || at == lines.size()) {
            std::fwrite(piece.data(), 1, piece.size(), stderr);
            piece.clear();
        }
    }
}

std::string joined(const std::string& folder, const std::string& name) {
    return platform::utf8_from_path(platform::path_from_utf8(folder) /
                                    platform::path_from_utf8(name));
}

std::string file_name(const std::string& path) {
    return platform::utf8_from_path(platform::path_from_utf8(path).filename());
}

std::optional<OutputFile> export_one(const Settings& settings, const std::string& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = load(path);
    if (!bytes) return {};
    // The first two bytes, low byte first, must give the header size as the offset of the first
    // voice. The size test comes first, since a shorter file has no such bytes to look at.
    if (bytes->size() < 2 || (*bytes)[0] != agidata::kSoundHeaderSize || (*bytes)[1] != 0) {
        std::fprintf(stderr, text::kNotASound, path.c_str());
        return {};
    }
    // The extension is added, not exchanged: snd/SND.5 becomes SND.5.mid, from which
    // sound_number_of can read the 5 again on the way back.
    const std::string name = file_name(path) + ".mid";
    return OutputFile{settings.output ? joined(*settings.output, name) : name,
                      midi::write_midi(export_sound(*bytes))};
}

std::optional<OutputFile> import_one(const Settings& settings, const std::string& path) {
    // The output name is settled before the file is opened, so a name without a number fails
    // before any reading or converting.
    std::string output;
    if (settings.output) {
        output = *settings.output;
    } else if (const std::optional<unsigned> number = sound_number_of(path)) {
        output = joined("snd", "SND." + std::to_string(*number));
    } else {
        std::fprintf(stderr, text::kNoNumber, path.c_str());
        return {};
    }
    // A long piece is read once, front to back: seen in place rather than copied.
    agidata::FileView view;
    agidata::view_whole_file(path, view);
    if (!loaded(path, view.status, view.error)) return {};
    midi::MidiFile file;
    midi::ReadError error;
    if (!read_midi_for_import(view.bytes(), settings.import, file, error)) {
        std::fprintf(stderr, text::kMidiError, path.c_str(), error.offset, error.message.c_str());
        return {};
    }
    // The report goes out as it is made: it may run to thousands of lines.
    const std::string prefix = "agimidi: " + path + ": ";
    std::string piece;
    // Holds `prefix` and `piece` by reference, so both must outlive the import; `piece` keeps its
    // room from one call to the next.
    const ReportLines write = [&](std::string_view lines) { write_report(prefix, lines, piece); };
    ImportResult result = import_midi(file, settings.import, write);
    // The reason for a failure becomes the last line of the report, with the newline that
    // write_report relies on.
    if (!result.ok) result.report.append(result.error).push_back('\n');
    write(result.report);
    if (!result.ok) return {};
    return OutputFile{output, std::move(result.resource)};
}

bool write_outputs(const std::vector<OutputFile>& outputs) {
    std::vector<platform::FileToReplace> files;
    for (const OutputFile& output : outputs) files.push_back({output.path, output.bytes});
    platform::FailedRename failed;
    const platform::ReplaceOutcome outcome = platform::replace_files(files, ".agimidi-new", failed);
    if (outcome == platform::ReplaceOutcome::Replaced) return true;
    // With no file named as the cause, only the closing message below is printed.
    if (!failed.name.empty()) {
        std::fprintf(stderr, text::kFileError, failed.name.c_str(), failed.error.message().c_str());
    }
    std::fputs(outcome == platform::ReplaceOutcome::PartlyReplaced ? text::kPartlyWritten
                                                                   : text::kNothingWritten,
               stderr);
    return false;
}

}  // namespace

int run_agimidi(const std::vector<std::string>& args) {
    Settings settings;
    if (std::optional<int> status = parse_options(args, settings)) return *status;
    const bool importing = settings.command == Command::import_midi;
    std::vector<OutputFile> outputs;
    std::vector<std::string> written_from;
    bool all_read = true;
    for (const std::string& input : settings.inputs) {
        std::optional<OutputFile> output =
            importing ? import_one(settings, input) : export_one(settings, input);
        if (!output) {
            all_read = false;
            continue;
        }
        // Both lists grow together, so the same index later finds an output and the input it came
        // from.
        outputs.push_back(std::move(*output));
        written_from.push_back(input);
    }
    // All or nothing: a file that cannot be converted leaves every output as it was.
    if (!all_read) {
        std::fputs(text::kNothingWritten, stderr);
        return 1;
    }
    // Made only now, so that a run stopped by a bad input does not leave a new folder behind.
    // Without -o the imported sounds go to snd.
    if (importing && !settings.output && !platform::is_folder(std::string("snd"))) {
        platform::make_folder("snd");
    }
    if (!importing && settings.output && !platform::is_folder(*settings.output)) {
        platform::make_folder(*settings.output);
    }
    if (!write_outputs(outputs)) return 1;
    // Printed after all the files are in place, so that no line claims an output that a later
    // failure held back.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        std::fprintf(stderr, text::kWritten, written_from[i].c_str(), outputs[i].path.c_str());
    }
    return 0;
}

}  // namespace agimidi
