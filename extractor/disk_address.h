#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "agidata/directory_entry.h"

namespace extractor {

// Geometry of a 360 KB disk: 512-byte sectors numbered from 1, 9 sectors a track, 2 heads, the
// two sides of a track one after the other in the image.
inline constexpr std::int64_t kSectorSize = 512;
inline constexpr std::int64_t kSectorsPerTrack = 9;
inline constexpr std::int64_t kHeads = 2;

// Which input holds each disk number: disks 1 and 2 are the first and second inputs, disks 0 and
// 3 are the first input as well. Disk numbers above 3 lie on no input.
inline constexpr std::array<std::size_t, 4> kDiskMap = {0, 0, 1, 0};

// One byte on one disk. Fields are wide enough for every packing that carries them.
struct DiskAddress {
    unsigned disk = 0;
    unsigned track = 0;
    unsigned head = 0;
    unsigned sector = 0;  // from 1; sector 0 lies just before sector 1
    unsigned offset = 0;
};

// The byte position of `address` from the start of its disk. Negative for sector 0 of track 0,
// head 0 with an offset below 512.
constexpr std::int64_t disk_position(const DiskAddress& address) {
    return ((static_cast<std::int64_t>(address.track) * kHeads + address.head) * kSectorsPerTrack +
            (static_cast<std::int64_t>(address.sector) - 1)) *
               kSectorSize +
           address.offset;
}

// An INITDIR entry, 8 bytes: disk, head, then track, sector and offset as 16-bit little-endian.
inline constexpr std::size_t kInitDirEntrySize = 8;
DiskAddress initdir_entry_address(std::span<const std::uint8_t, kInitDirEntrySize> entry);

// A directory entry of a BooterV2001 game: disk in bits 7-6 and track in bits 5-0 of byte 0;
// sector in bits 7-2, head in bit 1 and offset bit 8 in bit 0 of byte 1; offset bits 7-0 in
// byte 2.
DiskAddress directory_entry_address(const agidata::DirectoryEntry& entry);

// A boot file table entry, 3 bytes: disk in the high nibble of byte 0, a 12-bit position in
// units of 256 bytes, and a length in sectors (0: a record header stands at the position).
inline constexpr std::size_t kBootFileEntrySize = 3;
struct BootFileEntry {
    unsigned disk = 0;
    std::int64_t position = 0;  // bytes from the start of the disk
    unsigned length_sectors = 0;
};
BootFileEntry boot_file_entry(std::span<const std::uint8_t, kBootFileEntrySize> bytes);

}  // namespace extractor
