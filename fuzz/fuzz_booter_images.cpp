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
#include "fuzz/quiet_stderr.h"

namespace {

// Directory entries looked up per kind. A directory read from a fuzzed image or combined
// directory may hold tens of thousands of entries, and each lookup that fails writes its message:
// those lookups cost far more than the rest of the input, and past the 256 entries a game's
// directory holds they take the same paths as the first ones.
constexpr std::size_t kMaxEntriesLookedUp = 256;

// Touches the first and the last byte of an output: under AddressSanitizer that shows the whole
// span lies within one buffer.
bool take_output(const std::string&, std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) {
        volatile std::uint8_t ends = bytes.front() ^ bytes.back();
        (void)ends;
    }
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
    if (extractor::prepare_booter(run)) {
        for (agidata::ResourceKind kind : agidata::kResourceKinds) {
            std::size_t entries =
                std::min(agidata::entry_count(run.directories[agidata::index_of(kind)].size()),
                         kMaxEntriesLookedUp);
            for (std::size_t n = 0; n < entries; ++n) {
                if (auto resource = extractor::find_resource(run, kind, n)) {
                    take_output(extractor::output_name(kind, static_cast<unsigned>(n)), *resource);
                }
            }
        }
    }
    image = std::move(run.images[0].bytes);
    return 0;
}
