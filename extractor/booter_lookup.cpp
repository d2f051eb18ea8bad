/*
 * Turns addresses found in booter disk tables into spans of the loaded images. A lookup goes from
 * disk number to image, from position to a place running to the image's end, and from there to a
 * record or file cut to its length. Nothing is copied, so results last only as long as the run's
 * images, and a failed step gives nothing without a message.
 */
#include "extractor/booter_lookup.h"

#include <algorithm>

#include "agidata/bytes.h"
#include "agidata/record_header.h"
#include "extractor/run.h"

namespace extractor {

namespace {

// The input that holds `disk`, or nothing.
std::optional<std::span<const std::uint8_t>> disk_image(const ExtractorRun& run, unsigned disk) {
    if (disk >= kDiskMap.size()) return std::nullopt;
    // The map may name a slot for which no image was given, hence the second check.
    std::size_t slot = kDiskMap[disk];
    if (slot >= run.image_count) return std::nullopt;
    return std::span<const std::uint8_t>(run.images[slot].bytes);
}

// Up to `length` bytes of `place` from `start` (at most place.size()), cut at the image's end.
std::span<const std::uint8_t> bytes_from(DiskPlace place, std::size_t start, std::size_t length) {
    // A start beyond the place would wrap the subtraction. For a 100-byte place, start 5 and
    // length 200 give 95 bytes.
    return place.subspan(start, std::min(length, place.size() - start));
}

}  // namespace

std::optional<DiskPlace> place_at(std::span<const std::uint8_t> image, std::int64_t position) {
    // The sign is tested before the cast, and a position equal to the size is refused, so a place
    // holds at least one byte.
    if (position < 0 || static_cast<std::uint64_t>(position) >= image.size()) return std::nullopt;
    return image.subspan(static_cast<std::size_t>(position));
}

std::optional<DiskPlace> disk_bytes(const ExtractorRun& run, const DiskAddress& address) {
    std::optional<std::span<const std::uint8_t>> image = disk_image(run, address.disk);
    if (!image) return std::nullopt;
    return place_at(*image, disk_position(address));
}

std::optional<std::span<const std::uint8_t>> record_at(DiskPlace place) {
    std::optional<agidata::RecordHeader> header =
        agidata::parse_record_header(place, agidata::HeaderForm::Short);
    if (!header) return std::nullopt;
    return bytes_from(place, agidata::kShortHeaderSize, header->length);
}

std::optional<std::span<const std::uint8_t>> disk_record(const ExtractorRun& run,
                                                         const DiskAddress& address) {
    std::optional<DiskPlace> place = disk_bytes(run, address);
    if (!place) return std::nullopt;
    return record_at(*place);
}

std::optional<std::span<const std::uint8_t>> initdir_record(
    const ExtractorRun& run, std::span<const std::uint8_t, kInitDirEntrySize> entry) {
    return disk_record(run, initdir_entry_address(entry));
}

std::optional<std::span<const std::uint8_t>> boot_file_locate(
    const ExtractorRun& run, std::span<const std::uint8_t, kBootFileEntrySize> bytes,
    bool want_length) {
    BootFileEntry entry = boot_file_entry(bytes);
    std::optional<std::span<const std::uint8_t>> image = disk_image(run, entry.disk);
    if (!image) return std::nullopt;
    std::optional<DiskPlace> place = place_at(*image, entry.position);
    // Without a length the place runs on to the image's end, as needed for volume starts.
    if (!place || !want_length) return place;
    // A sector count means the file starts at the place itself; a count of 0 means a record header
    // comes first and holds the length.
    if (entry.length_sectors != 0) {
        return bytes_from(*place, 0, entry.length_sectors * static_cast<std::size_t>(kSectorSize));
    }
    if (place->size() < agidata::kShortHeaderSize) return std::nullopt;
    // Bytes 3 and 4 are the length, low byte first: 34 12 (hex) is 0x1234, or 4660 bytes. The
    // other header bytes are not looked at here.
    return bytes_from(*place, agidata::kShortHeaderSize, agidata::u16le(place->data() + 3));
}

}  // namespace extractor
