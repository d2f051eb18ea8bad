#include "lister/directory_index.h"

namespace lister {

namespace {

std::uint32_t pattern_key(const agidata::DirectoryEntry& entry) {
    return (static_cast<std::uint32_t>(entry.bytes[0]) << 16) |
           (static_cast<std::uint32_t>(entry.bytes[1]) << 8) | entry.bytes[2];
}

}  // namespace

DirectoryIndex build_directory_index(const Directories& directories) {
    DirectoryIndex index;
    std::size_t total = 0;
    for (const auto& directory : directories) total += agidata::entry_count(directory.size());
    index.by_pattern.reserve(total);

    KindMatches none;
    none.fill(kNoEntry);
    for (agidata::ResourceKind kind : agidata::kResourceKinds) {
        const std::size_t k = agidata::index_of(kind);
        const std::size_t count = agidata::entry_count(directories[k].size());
        // Entries are visited upward, so the first number stored for a pattern is its lowest.
        for (std::size_t number = 0; number < count; ++number) {
            std::optional<agidata::DirectoryEntry> entry =
                agidata::entry_at(directories[k], number);
            if (!entry) break;
            KindMatches& matches =
                index.by_pattern.try_emplace(pattern_key(*entry), none).first->second;
            if (matches[k] == kNoEntry) matches[k] = number;
        }
    }
    return index;
}

const KindMatches* find_matches(const DirectoryIndex& index,
                                const agidata::DirectoryEntry& pattern) {
    auto found = index.by_pattern.find(pattern_key(pattern));
    return found == index.by_pattern.end() ? nullptr : &found->second;
}

}  // namespace lister
