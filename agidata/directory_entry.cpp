/*
 * Finds a directory entry by its number; seven bytes hold entries 0 and 1, and number 2 gives
 * nothing.
 */
#include "agidata/directory_entry.h"

namespace agidata {

std::optional<DirectoryEntry> entry_at(std::span<const std::uint8_t> directory,
                                       std::size_t number) {
    if (number >= entry_count(directory.size())) return std::nullopt;
    const std::uint8_t* p = directory.data() + number * kDirectoryEntrySize;
    return DirectoryEntry{{p[0], p[1], p[2]}};
}

}  // namespace agidata
