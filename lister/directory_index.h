#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "agidata/directory_entry.h"
#include "agidata/resource_kind.h"

namespace lister {

inline constexpr std::uint32_t kNoEntry = UINT32_MAX;
// Entries numbered beyond this (a directory of over 12 GB) are not indexed.
inline constexpr std::uint32_t kLargestIndexedNumber = kNoEntry - 1;

// For each ResourceKind, the lowest number of an entry holding one pattern, or kNoEntry.
using KindMatches = std::array<std::uint32_t, agidata::kResourceKindCount>;

// One directory entry: its pattern (the three raw bytes, most significant first) shifted above
// its kind's index, and its number.
struct IndexedEntry {
    std::uint32_t pattern_and_kind = 0;
    std::uint32_t number = 0;
};

// Every entry of the four directories, ordered by pattern; entries of one pattern keep kind
// order and, within a kind, ascending numbers. FF FF FF is indexed like any other pattern.
struct DirectoryIndex {
    std::vector<IndexedEntry> entries;
};

using Directories = std::array<std::vector<std::uint8_t>, agidata::kResourceKindCount>;

// Reads only whole entries of each directory; one or two bytes left over are ignored. Takes time
// linear in the number of entries.
DirectoryIndex build_directory_index(const Directories& directories);

// Looks up patterns in ascending order, each lookup starting where the previous one stopped,
// so that a whole volume's walk passes over the index once.
struct PatternCursor {
    std::span<const IndexedEntry> rest;
};

// A cursor over the entries that name volume `volume`.
PatternCursor patterns_of_volume(const DirectoryIndex& index, unsigned volume);

// The entries that hold `pattern`, or nothing when none does. `pattern` must not be lower than
// the one of the previous call on `cursor`: a lower one is never found.
std::optional<KindMatches> next_matches(PatternCursor& cursor,
                                        const agidata::DirectoryEntry& pattern);

}  // namespace lister
