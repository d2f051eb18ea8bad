#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

namespace platform {

// A regular file's bytes seen in place, read-only. The system brings its pages in from the
// file cache as they are read, many at a time, where a copy would fill as many fresh pages of
// memory one fault at a time: for a large input read once, front to back.
struct FileMapping {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// Maps the first `length` bytes of `file`, opened for reading, a regular file of that length.
// False (nothing mapped) when it cannot be mapped, among others for an empty file: the caller
// then reads the file.
bool map_for_reading(std::FILE* file, std::uint64_t length, FileMapping& mapping);

// Undoes map_for_reading; nothing for a mapping that holds nothing.
void unmap(FileMapping& mapping);

inline std::span<const std::uint8_t> mapped_bytes(const FileMapping& mapping) {
    return {mapping.data, mapping.size};
}

}  // namespace platform
