#include "lister/directory_index.h"

#include <algorithm>

namespace lister {

namespace {

constexpr unsigned kKeyBits = 24;
constexpr unsigned kVolumeShift = 20;

std::uint32_t pattern_key(const agidata::DirectoryEntry& entry) {
    return (static_cast<std::uint32_t>(entry.bytes[0]) << 16) |
           (static_cast<std::uint32_t>(entry.bytes[1]) << 8) | entry.bytes[2];
}

struct KeyedEntry {
    std::uint32_t key;
    std::uint32_t kind;
    std::size_t number;
};

// Stable least-significant-byte-first radix sort of the 24-bit keys: linear in the number of
// entries, and entries of equal key keep the order they were given in.
void sort_by_key(std::vector<KeyedEntry>& entries) {
    std::vector<KeyedEntry> sorted(entries.size());
    for (unsigned shift = 0; shift < kKeyBits; shift += 8) {
        std::array<std::size_t, 257> starts{};
        for (const KeyedEntry& e : entries) ++starts[((e.key >> shift) & 0xFF) + 1];
        for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
        for (const KeyedEntry& e : entries) sorted[starts[(e.key >> shift) & 0xFF]++] = e;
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
    // those of one key is that kind's lowest number.
    for (agidata::ResourceKind kind : agidata::kResourceKinds) {
        const std::size_t k = agidata::index_of(kind);
        const std::size_t count = agidata::entry_count(directories[k].size());
        for (std::size_t number = 0; number < count; ++number) {
            std::optional<agidata::DirectoryEntry> entry =
                agidata::entry_at(directories[k], number);
            if (!entry) break;
            entries.push_back({pattern_key(*entry), static_cast<std::uint32_t>(k), number});
        }
    }
    sort_by_key(entries);

    DirectoryIndex index;
    for (const KeyedEntry& e : entries) {
        if (index.patterns.empty() || index.patterns.back().key != e.key) {
            IndexedPattern pattern;
            pattern.key = e.key;
            pattern.numbers.fill(kNoEntry);
            index.patterns.push_back(pattern);
        }
        std::size_t& number = index.patterns.back().numbers[e.kind];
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
