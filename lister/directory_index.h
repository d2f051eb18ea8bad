#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "agidata/directory_entry.h"
#include "agidata/resource_kind.h"

namespace lister {

inline constexpr std::size_t kNoEntry = SIZE_MAX;

// For each ResourceKind, the lowest number of an entry holding one pattern, or kNoEntry.
using KindMatches = std::array<std::size_t, agidata::kResourceKindCount>;

// The four directories indexed once by entry pattern, so that matching a record costs one
// lookup instead of a pass over every entry. Entries are keyed by their three raw bytes:
// FF FF FF is indexed like any other pattern.
struct DirectoryIndex {
    std::unordered_map<std::uint32_t, KindMatches> by_pattern;
};

using Directories = std::array<std::vector<std::uint8_t>, agidata::kResourceKindCount>;

// Reads only whole entries of each directory; one or two bytes left over are ignored.
DirectoryIndex build_directory_index(const Directories& directories);

// The entries that hold `pattern`, or nullptr when none does.
const KindMatches* find_matches(const DirectoryIndex& index,
                                const agidata::DirectoryEntry& pattern);

}  // namespace lister
