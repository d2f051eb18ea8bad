/*
 * Maps an open file into memory read-only and releases it again; the FileMapping holds the view
 * between the two calls.
 */
#include "platform/map_file.h"

#include <io.h>
#include <windows.h>

#include <cstdint>

namespace platform {

bool map_for_reading(std::FILE* file, std::uint64_t length, FileMapping& mapping) {
    // A length of 0 would ask MapViewOfFile for the whole file rather than for nothing.
    if (length == 0 || length > SIZE_MAX) return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE) return false;
    const HANDLE section = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (section == nullptr) return false;
    // The view keeps the section open: its own handle is not needed past this.
    void* at = MapViewOfFile(section, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(length));
    CloseHandle(section);
    if (at == nullptr) return false;
    mapping.data = static_cast<const std::uint8_t*>(at);
    mapping.size = static_cast<std::size_t>(length);
    return true;
}

void unmap(FileMapping& mapping) {
    if (mapping.data != nullptr) UnmapViewOfFile(mapping.data);
    // Cleared so that a second unmap finds a null pointer and does nothing.
    mapping = {};
}

}  // namespace platform
