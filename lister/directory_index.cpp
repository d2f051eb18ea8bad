#include "lister/directory_index.h"

#include <algorithm>

namespace lister {

namespace {

constexpr unsigned kVolumeShift = 20;
constexpr unsigned kKindBits = 8;
constexpr std::uint32_t kKindMask = (1u << kKindBits) - 1;

std::uint32_t pattern_key(const agidata::DirectoryEntry& entry) {
    return (static_cast<std::uint32_t>(entry.bytes[0]) << 16) |
           (static_cast<std::uint32_t>(entry.bytes[1]) << 8) | entry.bytes[2];
}

std::uint32_t pattern_of(const IndexedEntry& entry) {
    return entry.pattern_and_kind >> kKindBits;
}

// Stable least-significant-byte-first radix sort on the three pattern bytes: linear in the
// number of entries, and entries of equal pattern keep the order they were given in.
void sort_by_pattern(std::vector<IndexedEntry>& entries) {
    std::vector<IndexedEntry> sorted(entries.size());
    for (unsigned shift = kKindBits; shift < 32; shift += 8) {
        std::array<std::size_t, 257> starts{};
        for (const IndexedEntry& e : entries) ++starts[((e.pattern_and_kind >> shift) & 0xFF) + 1];
        for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
        for (const IndexedEntry& e : entries) {
            sorted[starts[(e.pattern_and_kind >> shift) & 0xFF]++] = e;
        }
        entries.swap(sorted);
    }
}

}  // namespace

DirectoryIndex build_directory_index(const Directories& directories) {
    DirectoryIndex index;
    std::size_t total = 0;
    for (const auto& directory : directories) total += agidata::entry_count(directory.size());
    index.entries.reserve(total);
    // Kinds in order, entries upward: the stable sort keeps that order among entries of one
    // pattern, so the first of a kind is that kind's lowest number.
    for (agidata::ResourceKind kind : agidata::kResourceKinds) {
        const std::size_t k = agidata::index_of(kind);
        const std::size_t count = agidata::entry_count(directories[k].size());
        for (std::size_t number = 0; number < count && number <= kLargestIndexedNumber; ++number) {
            std::optional<agidata::DirectoryEntry> entry =
                agidata::entry_at(directories[k], number);
            if (!entry) break;
            index.entries.push_back(
                {(pattern_key(*entry) << kKindBits) | static_cast<std::uint32_t>(k),
                 static_cast<std::uint32_t>(number)});
        }
    }
    sort_by_pattern(index.entries);
    return index;
}

PatternCursor patterns_of_volume(const DirectoryIndex& index, unsigned volume) {
    const std::uint32_t first = static_cast<std::uint32_t>(volume & 0x0F) << kVolumeShift;
    auto start = std::lower_bound(index.entries.begin(), index.entries.end(), first,
                                  [](const IndexedEntry& entry, std::uint32_t pattern) {
                                      return pattern_of(entry) < pattern;
                                  });
    return PatternCursor{std::span<const IndexedEntry>(start, index.entries.end())};
}

std::optional<KindMatches> next_matches(PatternCursor& cursor,
                                        const agidata::DirectoryEntry& pattern) {
    const std::uint32_t key = pattern_key(pattern);
    while (!cursor.rest.empty() && pattern_of(cursor.rest.front()) < key) {
        cursor.rest = cursor.rest.subspan(1);
    }
    // The cursor stays at the first entry of the pattern, so asking again finds it again.
    std::optional<KindMatches> matches;
    for (const IndexedEntry& entry : cursor.rest) {
        if (pattern_of(entry) != key) break;
        if (!matches) matches.emplace().fill(kNoEntry);
        std::uint32_t& number = (*matches)[entry.pattern_and_kind & kKindMask];
        if (number == kNoEntry) number = entry.number;
    }
    return matches;
}

}  // namespace lister
