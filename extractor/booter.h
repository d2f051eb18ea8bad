#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "agidata/directory_entry.h"

namespace extractor {

struct ExtractorRun;

inline constexpr std::size_t kBooterVolumeCount = 3;

// What prepare_booter learns of the disks for the later lookups.
struct BooterTables {
    // BooterV1: where volumes 0 to 2 start, each as the bytes of its image from that place to
    // the image's end; nothing for a volume whose start was not found.
    std::array<std::optional<std::span<const std::uint8_t>>, kBooterVolumeCount> volume_bases{};
};

// Settles BooterV2001 or BooterV1 for disk-image inputs, writes the game's interpreter, object
// and word files and records the four directories. Returns false after its message when the
// INITDIR record is too short to be valid; nothing has been created then.
bool prepare_booter(ExtractorRun& run);

// The bytes of the resource that `entry` locates on the disk images, or nothing. Writes no
// message. The result points into a loaded image.
std::optional<std::span<const std::uint8_t>> booter_resource(const ExtractorRun& run,
                                                             agidata::DirectoryEntry entry);

}  // namespace extractor
