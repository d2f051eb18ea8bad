#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace testsupport {

// Builds raw 360 KB disk images of booter games for tests: 512-byte sectors numbered from 1,
// 9 sectors a track, 2 heads, the two sides of a track one after the other.
inline constexpr std::size_t kDiskImageBytes = 368640;

// A byte on a disk as INITDIR entries and BooterV2001 directory entries address it. Disks 0, 1
// and 3 are the first image, disk 2 the second.
struct DiskSpot {
    unsigned disk = 1;
    unsigned track = 0;
    unsigned head = 0;
    unsigned sector = 1;
    unsigned offset = 0;
};

// A boot file table entry: disk, position in units of 256 bytes from the disk's start, and the
// length in sectors (0: a record header stands at the position).
struct BootSpot {
    unsigned disk = 1;
    unsigned unit = 0;
    unsigned sectors = 0;
};

// The spot of byte `position` of `disk`, counted from the disk's start.
inline DiskSpot byte_spot(unsigned disk, std::size_t position) {
    return DiskSpot{disk, 0, 0, 1, static_cast<unsigned>(position)};
}

// The images of one game, first disk first.
struct DiskSet {
    std::vector<Bytes> disks;
};

// `count` images of zero bytes.
DiskSet blank_disks(std::size_t count);

// Byte position of a spot within the image that holds its disk.
std::size_t spot_position(const DiskSpot& spot);
std::size_t spot_position(const BootSpot& spot);

// Copies `bytes` to the spot; bytes that would fall past the image's end are dropped (so tests
// can make records that run off the disk). A disk that is not in the set fails the test.
void put_bytes(DiskSet& set, const DiskSpot& spot, const Bytes& bytes);
void put_bytes(DiskSet& set, const BootSpot& spot, const Bytes& bytes);

// A record: the 5-byte header 12 34 00 <length, 16-bit little-endian> and then `data`.
Bytes record(const Bytes& data);
// Just a header giving `length`, for records whose data is placed apart or not at all.
Bytes record_header(std::uint16_t length);
void put_record(DiskSet& set, const DiskSpot& spot, const Bytes& data);
void put_record(DiskSet& set, const BootSpot& spot, const Bytes& data);

// Packings of addresses.
Bytes initdir_entry(const DiskSpot& spot);                  // 8 bytes
Bytes disk_entry(const DiskSpot& spot);                     // 3 bytes, BooterV2001 directory
Bytes volume_entry(unsigned volume, std::uint32_t offset);  // 3 bytes, BooterV1 directory
Bytes boot_file_entry(const BootSpot& spot);                // 3 bytes
inline const Bytes kAbsentEntry = {0xFF, 0xFF, 0xFF};

// The parts joined in order.
Bytes join(const std::vector<Bytes>& parts);

// INITDIR's place (sector 9 of the first disk) and its data of ten entries in table order:
// ANIOBJ, OBJECT, WORDS, the four directories, PCGRAF.OVL, JRGRAF.OVL, KQDATA.OVL.
inline constexpr DiskSpot kInitDirSpot = {1, 0, 0, 9, 0};
Bytes initdir_data(const std::array<DiskSpot, 10>& entries);
void put_initdir(DiskSet& set, const std::array<DiskSpot, 10>& entries);

// The boot file table (sector 2 of the first disk, no header) of seventeen entries in table
// order: seven interpreter files, three game files, four directories, three volume starts.
inline constexpr DiskSpot kBootFileTableSpot = {1, 0, 0, 2, 0};
void put_boot_file_table(DiskSet& set, const std::array<BootSpot, 17>& entries);

// Writes the images as `folder`/DISK1.IMG, DISK2.IMG, ... and returns their paths.
std::vector<std::string> write_disks(const DiskSet& set, const std::filesystem::path& folder);

}  // namespace testsupport
