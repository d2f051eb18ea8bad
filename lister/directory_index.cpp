#include "lister/directory_index.h"

#include <algorithm>

namespace lister {

namespace {

constexpr unsigned kVolumeShift = 20;
constexpr unsigned kKindBits = 8;

std::uint32_t pattern_key(const agidata::DirectoryEntry& entry) {
    return (static_cast<std::uint32_t>(entry.bytes[0]) << 16) |
           (static_cast<std::uint32_t>(entry.bytes[1]) << 8) | entry.bytes[2];
}

// One directory entry: its 24-bit pattern above its kind's index, and its number.
struct KeyedEntry {
    std::uint32_t key_and_kind;
    std::uint32_t number;
};

// Stable least-significant-byte-first radix sort on the three pattern bytes: linear in the
// number of entries, and entries of equal pattern keep the order they were given in.
void sort_by_pattern(std::vector<KeyedEntry>& entries) {
    std::vector<KeyedEntry> sorted(entries.size());
    for (unsigned shift = kKindBits; shift < 32; shift += 8) {
        std::array<std::size_t, 257> starts{};
        for (const KeyedEntry& e : entries) ++starts[((e.key_and_kind >> shift) & 0xFF) + 1];
        for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
        for (const KeyedEntry& e : entries) sorted[starts[(e.key_and_kind >> shift) & 0xFF]++] = e;
        entries.swap(sorted);
    }
}

}  // namespace

DirectoryIndex build_directory_index(const Directories& directories) {
    std::vector<KeyedEntry> entries;
    std::size_t total = 0;
    for (const auto& directory : directories) total += agidata::entry_count(directory.size());
    entries.reserve(total);
    // Kinds in order, entries upward: after the stable sort the first entry of a kind among
    // those of one pattern is that kind's lowest number.
    for (agidata::ResourceKind kind : agidata::kResourceKinds) {
        const std::size_t k = agidata::index_of(kind);
        const std::size_t count = agidata::entry_count(directories[k].size());
        for (std::size_t number = 0; number < count && number <= kLargestIndexedNumber; ++number) {
            std::optional<agidata::DirectoryEntry> entry =
                agidata::entry_at(directories[k], number);
            if (!entry) break;
            entries.push_back({(pattern_key(*entry) << kKindBits) | static_cast<std::uint32_t>(k),
                               static_cast<std::uint32_t>(number)});
        }
    }
    sort_by_pattern(entries);

    DirectoryIndex index;
    index.patterns.reserve(entries.size());
    for (const KeyedEntry& e : entries) {
        const std::uint32_t key = e.key_and_kind >> kKindBits;
        if (index.patterns.empty() || index.patterns.back().key != key) {
            IndexedPattern pattern;
            pattern.key = key;
            pattern.numbers.fill(kNoEntry);
            index.patterns.push_back(pattern);
        }
        std::uint32_t& number = index.patterns.back().numbers[e.key_and_kind & 0xFF];
        if (number == kNoEntry) number = e.number;
    }
    return index;
}

PatternCursor patterns_of_volume(const DirectoryIndex& index, unsigned volume) {
    const std::uint32_t first = static_cast<std::uint32_t>(volume & 0x0F) << kVolumeShift;
    auto start = std::lower_bound(
        index.patterns.begin(), index.patterns.end(), first,
        [](const IndexedPattern& pattern, std::uint32_t key) { return pattern.key < key; });
    return PatternCursor{std::span<const IndexedPattern>(start, index.patterns.end())};
}

const KindMatches* next_matches(PatternCursor& cursor, const agidata::DirectoryEntry& pattern) {
    const std::uint32_t key = pattern_key(pattern);
    while (!cursor.rest.empty() && cursor.rest.front().key < key) {
        cursor.rest = cursor.rest.subspan(1);
    }
    if (cursor.rest.empty() || cursor.rest.front().key != key) return nullptr;
    return &cursor.rest.front().numbers;
}

}  // namespace lister
