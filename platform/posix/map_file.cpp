/*
 * Maps a file's bytes into memory read-only and releases them again.
 */
#include "platform/map_file.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform {

bool map_for_reading(std::FILE* file, std::uint64_t length, FileMapping& mapping) {
    // mmap refuses a length of 0, and the cast to size_t would cut short one above SIZE_MAX.
    if (length == 0 || length > SIZE_MAX) return false;
    void* at =
        mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_PRIVATE, fileno(file), 0);
    if (at == MAP_FAILED) return false;
    mapping.data = static_cast<const std::uint8_t*>(at);
    mapping.size = static_cast<std::size_t>(length);
    return true;
}

void unmap(FileMapping& mapping) {
    if (mapping.data != nullptr) {
        munmap(const_cast<std::uint8_t*>(mapping.data), mapping.size);
    }
    // Cleared so that a second unmap does nothing.
    mapping = {};
}

}  // namespace platform
