#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace agidata {

// A 3-byte directory entry. FF FF FF means that no resource has the entry's number. In the
// volume layout the high nibble of byte 0 is the volume number and the remaining 20 bits are
// the offset of the record header in that volume, most significant part first.
struct DirectoryEntry {
    std::uint8_t bytes[3];
};

inline constexpr std::size_t kDirectoryEntrySize = 3;
inline constexpr std::uint32_t kLargestEntryOffset = 0xFFFFF;

// Number of whole entries in a directory of `length` bytes; one or two bytes left over are
// ignored.
constexpr std::size_t entry_count(std::size_t length) {
    return length / kDirectoryEntrySize;
}

// Entry `number` of `directory`, or nothing when it does not lie wholly inside it.
std::optional<DirectoryEntry> entry_at(std::span<const std::uint8_t> directory, std::size_t number);

constexpr bool is_absent(const DirectoryEntry& entry) {
    return entry.bytes[0] == 0xFF && entry.bytes[1] == 0xFF && entry.bytes[2] == 0xFF;
}

constexpr unsigned entry_volume(const DirectoryEntry& entry) {
    return entry.bytes[0] >> 4;
}

constexpr std::uint32_t entry_offset(const DirectoryEntry& entry) {
    return (static_cast<std::uint32_t>(entry.bytes[0] & 0x0F) << 16) |
           (static_cast<std::uint32_t>(entry.bytes[1]) << 8) | entry.bytes[2];
}

// The entry that locates a record of volume `volume` at `offset` (at most 0xFFFFF).
constexpr DirectoryEntry make_entry(unsigned volume, std::uint32_t offset) {
    return DirectoryEntry{
        {static_cast<std::uint8_t>(((volume & 0x0F) << 4) | ((offset >> 16) & 0x0F)),
         static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset)}};
}

constexpr bool operator==(const DirectoryEntry& a, const DirectoryEntry& b) {
    return a.bytes[0] == b.bytes[0] && a.bytes[1] == b.bytes[1] && a.bytes[2] == b.bytes[2];
}

}  // namespace agidata
