#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "extractor/run.h"

// Directory entries looked up per kind. A directory read from a fuzzed image or combined
// directory may hold tens of thousands of entries, and each lookup that fails writes its message:
// those lookups cost far more than the rest of the input, and past the 256 entries a game's
// directory holds they take the same paths as the first ones.
inline constexpr std::size_t kMaxEntriesLookedUp = 256;

// Touches the first and the last byte of a resource: under AddressSanitizer that shows the whole
// span lies within one buffer.
inline void touch(std::span<const std::uint8_t> bytes) {
    if (!bytes.empty()) {
        volatile std::uint8_t ends = bytes.front() ^ bytes.back();
        (void)ends;
    }
}

// Looks up the first kMaxEntriesLookedUp entries of each of the run's directories and touches
// every resource found.
inline void look_up_entries(extractor::ExtractorRun& run) {
    for (agidata::ResourceKind kind : agidata::kResourceKinds) {
        std::size_t entries =
            std::min(agidata::entry_count(run.directories[agidata::index_of(kind)].size()),
                     kMaxEntriesLookedUp);
        for (std::size_t n = 0; n < entries; ++n) {
            if (auto resource = extractor::find_resource(run, kind, n)) touch(*resource);
        }
    }
}
