#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace converter {

// One input held whole in memory.
struct WholeFile {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;

    std::span<const std::uint8_t> data() const { return {bytes.get(), size}; }
};

enum class LoadStatus { Ok, OpenFailed, ReadFailed, AllocationFailed };

// Loads `path` whole the converter's way: open for binary reading, seek to the end and take the
// position as the length, allocate one buffer of that length, seek back, read the whole length
// in one call, close. A file that cannot be opened, or that opens but cannot be read whole (a
// folder, a read error), is reported with perror and the name; a failed allocation is not
// reported.
LoadStatus load_whole_file(const std::string& path, WholeFile& file);

}  // namespace converter
