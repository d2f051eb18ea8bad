#include "extractor/run_io.h"

#include "extractor/run.h"
#include "platform/files.h"

namespace extractor {

void make_output_folder(const ExtractorRun& run, const char* folder) {
    if (!run.output.write) platform::make_folder(folder);
}

void write_output(ExtractorRun& run, const std::string& path, std::span<const std::uint8_t> bytes) {
    bool written =
        run.output.write ? run.output.write(path, bytes) : platform::overwrite_file(path, bytes);
    if (!written) run.output_failed = true;
}

}  // namespace extractor
