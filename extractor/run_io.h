#pragma once

#include <cstdint>
#include <functional>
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

// Makes output folder `folder` (unless the outputs go to memory); whether it worked is not
// reported: a write into it reports the failure.
void make_output_folder(const ExtractorRun& run, const char* folder);

// Writes one output through the run's sink. A failure, reported with the name and the system's
// text, makes the run's exit status 1.
void write_output(ExtractorRun& run, const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace extractor
