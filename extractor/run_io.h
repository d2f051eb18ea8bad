#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace extractor {

struct ExtractorRun;

// Where a run puts its outputs: files and folders below the current folder, as the program
// does, unless a test or fuzz target sets `write` to take each output in memory instead (no
// folder is made then).
struct OutputSink {
    // Takes output `path` (such as "lgc/RM.7") whole. Returns false after its own message when
    // the output could not be written.
    std::function<bool(const std::string& path, std::span<const std::uint8_t> bytes)> write;
};

// Where a run reads its volume files: the file system (a name in another letter case is found
// too), as the program does, unless a test or fuzz target sets `memory` to hand out their bytes
// by the name the run asks for ("VOL.1", "GRVOL.0"); a name it has no bytes for does not open.
struct VolumeSource {
    std::function<std::optional<std::span<const std::uint8_t>>(const std::string& name)> memory;
};

// A volume file opened through the run's source: a file of the file system, or bytes in memory.
struct OpenVolume {
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file;
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

// Opens volume file `name`. Returns false with errno set when it does not open.
bool open_volume(const ExtractorRun& run, const std::string& name, OpenVolume& volume);

// Moves to byte `offset`, which may lie past the end (reads there yield nothing). Returns false
// when the file cannot seek.
bool seek_volume(OpenVolume& volume, std::uint32_t offset);

// Reads up to `count` bytes into `out`, never more than are left; returns how many.
std::size_t read_volume(OpenVolume& volume, std::uint8_t* out, std::size_t count);

// Makes output folder `folder` (unless the outputs go to memory); whether it worked is not
// reported: a write into it reports the failure.
void make_output_folder(const ExtractorRun& run, const char* folder);

// Writes one output through the run's sink. A failure, reported with the name and the system's
// text, makes the run's exit status 1.
void write_output(ExtractorRun& run, const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace extractor
