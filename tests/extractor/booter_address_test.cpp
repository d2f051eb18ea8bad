// Where the booter's packed addresses point on the loaded images.
#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "extractor/booter.h"
#include "extractor/booter_lookup.h"
#include "extractor/disk_address.h"
#include "extractor/run.h"
#include "tests/support/disk_image_builder.h"

namespace {

using testsupport::Bytes;
using testsupport::kDiskImageBytes;

// Selects which extractor call look_up makes. The two boot file kinds share one call and differ in
// its last argument.
enum class Lookup {
    InitDirEntry,        // the byte an 8-byte INITDIR entry addresses
    DiskEntry,           // the byte a BooterV2001 directory entry addresses
    BootFileWithLength,  // the bytes a boot file table entry locates
    BootFilePlace,       // the place of a boot file table entry, without a length
    VolumeEntry,  // the data of a BooterV1 resource, volume 1 starting at byte 8192 of disk 2
};

// One row of the table: a packed entry, the number of disk images loaded, and the bytes the lookup
// must yield. The last three fields are read only when `found` is true, so rows that expect no
// result leave them out.
struct AddressCase {
    const char* what;
    Lookup lookup;
    Bytes entry;
    std::size_t image_count;
    bool found;
    std::size_t image = 0;  // where the yielded bytes begin
    std::size_t position = 0;
    std::size_t length = 0;
};

// Added to the offset in a volume entry: 10 12 34 has volume 1 in its top four bits and offset
// 0x1234 = 4660 below, so its record starts at 8192 + 4660 = 12852 and its data 5 header bytes
// later.
constexpr std::size_t kVolume1Base = 8192;
// Cannot be mistaken for a real length: only a span from position 0 can be this long, and there
// both readings agree.
constexpr std::size_t kRest = kDiskImageBytes;  // stands for "up to the image's end"

// A track is 9216 bytes, a head 4608, a sector 512, and sectors count from 1. Directory entry 45
// 16 2A splits into disk 1 and track 5 (two and six bits), sector 5, head 1 and offset bit 8 clear
// (six, one and one bits), then offset 42: 5 * 9216 + 4608 + 4 * 512 + 42 = 52778. Boot file 21 40
// 00 has disk 2 in the top four bits and 0x140 units of 256 bytes, so 81920; a third byte of 0
// means a record header gives the length, otherwise it counts 512-byte sectors, cut at the image's
// end.
const AddressCase kCases[] = {
    {"initdir disk 1 sector 1 is byte 0 of the first input",
     Lookup::InitDirEntry,
     {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
     2,
     true,
     0,
     0,
     kRest},
    {"initdir disk 2 head 1 track 3 sector 5 offset 16",
     Lookup::InitDirEntry,
     {0x02, 0x01, 0x03, 0x00, 0x05, 0x00, 0x10, 0x00},
     2,
     true,
     1,
     34320,
     kRest},
    {"initdir disk 0 and disk 3 are the first input",
     Lookup::InitDirEntry,
     {0x03, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x01},
     2,
     true,
     0,
     9216 + 512 + 256,
     kRest},
    {"initdir 16-bit track reaching past the disk",
     Lookup::InitDirEntry,
     {0x01, 0x00, 0x28, 0x00, 0x01, 0x00, 0x00, 0x00},
     2,
     false},
    {"initdir disk 4 lies on no input",
     Lookup::InitDirEntry,
     {0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
     2,
     false},
    {"initdir disk 2 of a single image",
     Lookup::InitDirEntry,
     {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
     1,
     false},
    {"directory entry 45 16 2A: disk 1 track 5 sector 5 head 1 offset 42",
     Lookup::DiskEntry,
     {0x45, 0x16, 0x2A},
     2,
     true,
     0,
     52778,
     kRest},
    {"directory entry offset bit 8 on disk 2",
     Lookup::DiskEntry,
     {0x81, 0x07, 0x02},
     2,
     true,
     1,
     9216 + 4608 + 258,
     kRest},
    {"directory entry sector 0 of head 0, offset 511, is before the disk",
     Lookup::DiskEntry,
     {0x40, 0x01, 0xFF},
     2,
     false},
    {"directory entry sector 0 of head 1 is sector 9 of head 0",
     Lookup::DiskEntry,
     {0x40, 0x02, 0x00},
     2,
     true,
     0,
     4096,
     kRest},
    {"directory entry past the disk's end", Lookup::DiskEntry, {0x7F, 0xFF, 0xFF}, 2, false},
    {"boot file 21 40 00: header on disk 2 at 81920",
     Lookup::BootFileWithLength,
     {0x21, 0x40, 0x00},
     2,
     true,
     1,
     81925,
     300},
    {"boot file 00 0A 03: three sectors at 2560, no header",
     Lookup::BootFileWithLength,
     {0x00, 0x0A, 0x03},
     2,
     true,
     0,
     2560,
     1536},
    {"boot file place 21 40 00",
     Lookup::BootFilePlace,
     {0x21, 0x40, 0x00},
     2,
     true,
     1,
     81920,
     kRest},
    {"boot file on disk 2 of a single image",
     Lookup::BootFileWithLength,
     {0x21, 0x40, 0x00},
     1,
     false},
    {"boot file on disk 4", Lookup::BootFileWithLength, {0x40, 0x00, 0x01}, 2, false},
    {"boot file at the disk's end", Lookup::BootFilePlace, {0x15, 0xA0, 0x00}, 2, false},
    {"boot file in the disk's last 256 bytes",
     Lookup::BootFileWithLength,
     {0x15, 0x9F, 0x01},
     2,
     true,
     0,
     kDiskImageBytes - 256,
     256},
    {"volume entry 10 12 34: volume 1 plus 4660",
     Lookup::VolumeEntry,
     {0x10, 0x12, 0x34},
     2,
     true,
     1,
     kVolume1Base + 4660 + 5,
     77},
    {"volume entry naming volume 3", Lookup::VolumeEntry, {0x30, 0x12, 0x34}, 2, false},
    {"volume entry naming volume 0, whose start was not found",
     Lookup::VolumeEntry,
     {0x00, 0x12, 0x34},
     2,
     false},
    {"volume entry past the disk's end", Lookup::VolumeEntry, {0x1F, 0xFF, 0xFF}, 2, false},
};

// Calls the extractor function for the row's kind and returns its result unchanged; an empty
// optional means the entry points at no loaded byte. `run` is not const because the volume case
// has to prepare it first.
std::optional<std::span<const std::uint8_t>> look_up(extractor::ExtractorRun& run,
                                                     const AddressCase& c) {
    const std::uint8_t* e = c.entry.data();
    switch (c.lookup) {
        case Lookup::InitDirEntry:
            return extractor::disk_bytes(
                run, extractor::initdir_entry_address(std::span<const std::uint8_t, 8>(e, 8)));
        case Lookup::DiskEntry:
            return extractor::disk_bytes(run,
                                         extractor::directory_entry_address({{e[0], e[1], e[2]}}));
        // With the flag true the span covers just the file's data, after any header; with false it
        // starts at the place itself and runs to the image's end.
        case Lookup::BootFileWithLength:
        case Lookup::BootFilePlace:
            return extractor::boot_file_locate(run, std::span<const std::uint8_t, 3>(e, 3),
                                               c.lookup == Lookup::BootFileWithLength);
        case Lookup::VolumeEntry:
            // No detection runs here, so the source kind and the base of volume 1 are set by hand.
            // The other bases stay unset, which is what the rows for volumes 0 and 3 rely on.
            run.source_kind = extractor::SourceKind::BooterV1;
            run.booter.volume_bases[1] =
                extractor::place_at(run.images[1].bytes, static_cast<std::int64_t>(kVolume1Base));
            return extractor::booter_resource(run, {{e[0], e[1], e[2]}});
    }
    return std::nullopt;
}

TEST(BooterAddress, PackedAddressesLocateTheirBytes) {
    for (const AddressCase& c : kCases) {
        SCOPED_TRACE(c.what);
        extractor::ExtractorRun run;
        // Zero-filled images of full size; a row with one image leaves the second one empty.
        for (std::size_t i = 0; i < c.image_count; ++i) {
            run.images[i].bytes.assign(kDiskImageBytes, 0);
        }
        run.image_count = c.image_count;
        // Records for the lookups that read a header: 300 bytes at 81920 of disk 2, and one of 77
        // bytes 4660 bytes into volume 1.
        Bytes& second = run.images[1].bytes;
        // Without this check, a row with one image would have the headers copied outside an empty
        // vector.
        if (!second.empty()) {
            Bytes header = testsupport::record_header(300);
            std::copy(header.begin(), header.end(), second.begin() + 81920);
            header = testsupport::record_header(77);
            std::copy(header.begin(), header.end(), second.begin() + kVolume1Base + 4660);
        }

        std::optional<std::span<const std::uint8_t>> found = look_up(run, c);
        // A mismatch ends the whole test, so later rows do not run; the trace names the row at
        // fault.
        ASSERT_EQ(found.has_value(), c.found);
        if (!found) continue;
        const Bytes& image = run.images[c.image].bytes;
        // Compares addresses, not contents: the result must be a view into the loaded image, and
        // as the images are nearly all zeros, equal contents would prove little.
        EXPECT_EQ(found->data(), image.data() + c.position);
        std::size_t length = c.length == kRest ? image.size() - c.position : c.length;
        EXPECT_EQ(found->size(), length);
    }
}

// Checks the formula apart from any image. Positions are signed and not limited to the disk, so
// sector 0 may give -1.
TEST(BooterAddress, PositionArithmetic) {
    using extractor::DiskAddress;
    EXPECT_EQ(extractor::disk_position(DiskAddress{1, 0, 0, 1, 0}), 0);
    EXPECT_EQ(extractor::disk_position(DiskAddress{1, 0, 0, 0, 511}), -1);
    EXPECT_EQ(extractor::disk_position(DiskAddress{1, 0, 1, 0, 0}),
              extractor::disk_position(DiskAddress{1, 0, 0, 9, 0}));
    EXPECT_EQ(extractor::disk_position(DiskAddress{1, 39, 1, 9, 511}),
              static_cast<std::int64_t>(kDiskImageBytes) - 1);
    // Far beyond any disk, the result must still be the plain sum, 638764543, neither wrapped nor
    // clamped.
    EXPECT_EQ(extractor::disk_position(DiskAddress{1, 65535, 255, 65535, 65535}),
              65535LL * 9216 + 255LL * 4608 + 65534LL * 512 + 65535);
}

// The builder's packings are the inverse of the extractor's readings.
TEST(BooterAddress, BuilderPackingsRoundTrip) {
    // The second spot fills the directory entry's fields: 63 is the most six bits hold and 511 the
    // most nine bits hold. It lies past the disk's end, which is harmless as only positions are
    // compared.
    const testsupport::DiskSpot spots[] = {
        {1, 5, 1, 5, 42}, {2, 63, 0, 63, 511}, {0, 0, 1, 0, 0}, {3, 39, 1, 9, 256}};
    for (const testsupport::DiskSpot& spot : spots) {
        Bytes packed = testsupport::disk_entry(spot);
        extractor::DiskAddress read =
            extractor::directory_entry_address({{packed[0], packed[1], packed[2]}});
        // Position and disk are checked separately because the position does not depend on the
        // disk number.
        EXPECT_EQ(extractor::disk_position(read),
                  static_cast<std::int64_t>(testsupport::spot_position(spot)));
        EXPECT_EQ(read.disk, spot.disk);
        packed = testsupport::initdir_entry(spot);
        read = extractor::initdir_entry_address(std::span<const std::uint8_t, 8>(packed.data(), 8));
        EXPECT_EQ(extractor::disk_position(read),
                  static_cast<std::int64_t>(testsupport::spot_position(spot)));
        EXPECT_EQ(read.disk, spot.disk);
    }
    // Disk 2 and unit 0x140 pack into 21 40, the same entry the table places at 81920.
    Bytes packed = testsupport::boot_file_entry({2, 0x140, 0});
    EXPECT_EQ(packed, (Bytes{0x21, 0x40, 0x00}));
}

}  // namespace
