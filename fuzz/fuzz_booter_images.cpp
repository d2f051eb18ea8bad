// Runs the booter preparation and every lookup over a disk image whose first bytes are the input
// (the rest zero): the fixed tables at sectors 2 and 9 and every record they point to come from
// the input. Outputs are taken in memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "extractor/run.h"
#include "fuzz/look_up_entries.h"
#include "fuzz/quiet_stderr.h"

namespace {

// Outputs are only touched, never kept.
bool take_output(const std::string&, std::span<const std::uint8_t> bytes) {
    touch(bytes);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    buffer_stderr();
    // One image buffer for all inputs, lent to each run: the input is copied in and only the
    // bytes the last input set beyond it are cleared, instead of allocating and filling 360 KB
    // every time.
    static std::vector<std::uint8_t> image(extractor::kDiskImageSize, 0);
    static std::size_t dirty = 0;
    std::size_t used = size < extractor::kDiskImageSize ? size : extractor::kDiskImageSize;
    std::copy(data, data + used, image.begin());
    if (dirty > used) {
        std::fill(image.begin() + static_cast<std::ptrdiff_t>(used),
                  image.begin() + static_cast<std::ptrdiff_t>(dirty), std::uint8_t{0});
    }
    dirty = used;

    extractor::ExtractorRun run;
    run.output.write = take_output;
    run.images[0].bytes = std::move(image);
    run.image_count = 1;
    if (extractor::prepare_booter(run)) look_up_entries(run);
    image = std::move(run.images[0].bytes);
    return 0;
}
