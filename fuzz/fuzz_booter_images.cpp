// Runs the booter lookups over a disk image whose first bytes are the input (the rest zero):
// the fixed tables at sectors 2 and 9 and every record they point to come from the input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "extractor/run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The tool writes the files it finds into the current directory: keep them in one scratch
    // folder that each input starts afresh.
    static const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / "agitools-fuzz-booter";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(scratch);

    extractor::ExtractorRun run;
    run.images[0].bytes.assign(extractor::kDiskImageSize, 0);
    std::size_t used = size < extractor::kDiskImageSize ? size : extractor::kDiskImageSize;
    std::copy(data, data + used, run.images[0].bytes.begin());
    run.image_count = 1;
    if (extractor::prepare_booter(run)) {
        for (agidata::ResourceKind kind : agidata::kResourceKinds) {
            std::size_t entries =
                agidata::entry_count(run.directories[agidata::index_of(kind)].size());
            for (std::size_t n = 0; n < entries; ++n) (void)extractor::find_resource(run, kind, n);
        }
    }
    std::filesystem::current_path(previous);
    return 0;
}
