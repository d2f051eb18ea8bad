#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "extractor/disk_address.h"

namespace extractor {

struct ExtractorRun;

// A place on a loaded image: the image's bytes from that byte to its end, never empty. Every
// lookup below yields spans into the loaded images and never reads outside them.
using DiskPlace = std::span<const std::uint8_t>;

// The place at `position` of `image`, or nothing when the position is negative or at or beyond
// the image's end.
std::optional<DiskPlace> place_at(std::span<const std::uint8_t> image, std::int64_t position);

// The place of `address` in the input that holds its disk, or nothing when the disk lies on no
// input that was given or the position lies outside that input.
std::optional<DiskPlace> disk_bytes(const ExtractorRun& run, const DiskAddress& address);

// The data of the record whose 5-byte header stands at `place`, or nothing unless the header
// lies whole within the image and begins 12 34. Data that runs past the image's end is cut
// there.
std::optional<std::span<const std::uint8_t>> record_at(DiskPlace place);

// `record_at` of the place of `address`.
std::optional<std::span<const std::uint8_t>> disk_record(const ExtractorRun& run,
                                                         const DiskAddress& address);

// The record that an INITDIR entry locates.
std::optional<std::span<const std::uint8_t>> initdir_record(
    const ExtractorRun& run, std::span<const std::uint8_t, kInitDirEntrySize> entry);

// The bytes that a boot file table entry locates. Without `want_length`: the entry's place.
// With it: the file's bytes, `length_sectors` × 512 from the place, or for length 0 the
// 16-bit length at place + 3 and the bytes from place + 5 (nothing unless those five bytes lie
// within the image; the signature is not tested). Bytes past the image's end are cut off.
std::optional<std::span<const std::uint8_t>> boot_file_locate(
    const ExtractorRun& run, std::span<const std::uint8_t, kBootFileEntrySize> entry,
    bool want_length);

}  // namespace extractor
