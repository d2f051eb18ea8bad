/*
 * Lays out booter disk images byte by byte: addresses are turned into positions for writing and
 * into packed entries for the tables and directories. Each write picks the image for the disk
 * number, works out the position and copies what fits; records go the same way with a header in
 * front. The packers don't check ranges, so a field that is too large is cut or runs into its
 * neighbour.
 */
#include "tests/support/disk_image_builder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

namespace {

constexpr std::size_t kSectorBytes = 512;
constexpr unsigned kImageOfDisk[] = {0, 0, 1, 0};

// The image that holds `disk`, or null (after failing the test) when the set lacks it.
Bytes* image_of(DiskSet& set, unsigned disk) {
    // The first test must come first, as it guards the table lookup in the second. Disk 4 fails
    // the first, disk 2 in a one-image set the second.
    if (disk >= std::size(kImageOfDisk) || kImageOfDisk[disk] >= set.disks.size()) {
        ADD_FAILURE() << "disk " << disk << " is not in a set of " << set.disks.size();
        return nullptr;
    }
    return &set.disks[kImageOfDisk[disk]];
}

void put_at(Bytes* image, std::size_t position, const Bytes& bytes) {
    // A null image has already failed the test. Checking the position here also keeps the
    // subtraction below from wrapping.
    if (image == nullptr || position >= image->size()) return;
    std::size_t count = std::min(bytes.size(), image->size() - position);
    std::copy_n(bytes.begin(), count, image->begin() + static_cast<std::ptrdiff_t>(position));
}

}  // namespace

DiskSet blank_disks(std::size_t count) {
    return DiskSet{std::vector<Bytes>(count, Bytes(kDiskImageBytes, 0))};
}

std::size_t spot_position(const DiskSpot& spot) {
    // Track 10, head 1, sector 4, offset 0x1F0 gives (21 * 9 + 3) * 512 + 496 = 98800. Sector 0
    // steps back to the last sector of the side before.
    return ((spot.track * 2 + spot.head) * 9 + spot.sector - 1) * kSectorBytes + spot.offset;
}

std::size_t spot_position(const BootSpot& spot) {
    return std::size_t{spot.unit} * 256;
}

void put_bytes(DiskSet& set, const DiskSpot& spot, const Bytes& bytes) {
    put_at(image_of(set, spot.disk), spot_position(spot), bytes);
}

void put_bytes(DiskSet& set, const BootSpot& spot, const Bytes& bytes) {
    put_at(image_of(set, spot.disk), spot_position(spot), bytes);
}

Bytes record_header(std::uint16_t length) {
    return {0x12, 0x34, 0x00, static_cast<std::uint8_t>(length & 0xFF),
            static_cast<std::uint8_t>(length >> 8)};
}

Bytes record(const Bytes& data) {
    // The length field has 16 bits, so `data` must stay within 65535 bytes for the header to agree
    // with it.
    return join({record_header(static_cast<std::uint16_t>(data.size())), data});
}

void put_record(DiskSet& set, const DiskSpot& spot, const Bytes& data) {
    put_bytes(set, spot, record(data));
}

void put_record(DiskSet& set, const BootSpot& spot, const Bytes& data) {
    put_bytes(set, spot, record(data));
}

Bytes initdir_entry(const DiskSpot& spot) {
    auto lo = [](unsigned v) { return static_cast<std::uint8_t>(v & 0xFF); };
    auto hi = [](unsigned v) { return static_cast<std::uint8_t>((v >> 8) & 0xFF); };
    // Head comes before track here, unlike in DiskSpot. Disk 2, track 5, head 1, sector 3, offset
    // 100 becomes 02 01 05 00 03 00 64 00.
    return {lo(spot.disk),   lo(spot.head),   lo(spot.track),  hi(spot.track),
            lo(spot.sector), hi(spot.sector), lo(spot.offset), hi(spot.offset)};
}

Bytes disk_entry(const DiskSpot& spot) {
    // Offset has 9 bits, its top one sharing a byte with sector and head. Disk 3, track 11, head
    // 1, sector 5, offset 0x1F0 becomes CB 17 F0.
    return {static_cast<std::uint8_t>((spot.disk << 6) | (spot.track & 0x3F)),
            static_cast<std::uint8_t>((spot.sector << 2) | ((spot.head & 1) << 1) |
                                      ((spot.offset >> 8) & 1)),
            static_cast<std::uint8_t>(spot.offset & 0xFF)};
}

Bytes volume_entry(unsigned volume, std::uint32_t offset) {
    // The offset has 20 bits: volume 1, offset 0x1234 becomes 10 12 34.
    return {static_cast<std::uint8_t>((volume << 4) | ((offset >> 16) & 0x0F)),
            static_cast<std::uint8_t>((offset >> 8) & 0xFF),
            static_cast<std::uint8_t>(offset & 0xFF)};
}

Bytes boot_file_entry(const BootSpot& spot) {
    // The unit has 12 bits: disk 1, unit 0xFFF, no sector count becomes 1F FF 00.
    return {static_cast<std::uint8_t>((spot.disk << 4) | ((spot.unit >> 8) & 0x0F)),
            static_cast<std::uint8_t>(spot.unit & 0xFF), static_cast<std::uint8_t>(spot.sectors)};
}

Bytes join(const std::vector<Bytes>& parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

Bytes initdir_data(const std::array<DiskSpot, 10>& entries) {
    Bytes data;
    for (const DiskSpot& spot : entries) data = join({data, initdir_entry(spot)});
    return data;
}

void put_initdir(DiskSet& set, const std::array<DiskSpot, 10>& entries) {
    put_record(set, kInitDirSpot, initdir_data(entries));
}

void put_boot_file_table(DiskSet& set, const std::array<BootSpot, 17>& entries) {
    Bytes table;
    for (const BootSpot& spot : entries) table = join({table, boot_file_entry(spot)});
    put_bytes(set, kBootFileTableSpot, table);
}

std::vector<std::string> write_disks(const DiskSet& set, const std::filesystem::path& folder) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < set.disks.size(); ++i) {
        std::filesystem::path path = folder / ("DISK" + std::to_string(i + 1) + ".IMG");
        // `write_file` creates a missing folder and replaces an older image of the same name.
        write_file(path, set.disks[i]);
        paths.push_back(path.string());
    }
    return paths;
}

}  // namespace testsupport
