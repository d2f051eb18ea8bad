#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "agidata/directory_entry.h"

namespace extractor {

struct ExtractorRun;

// What prepare_booter learns of the disks for the later lookups.
struct BooterTables {};

// Settles BooterV2001 or BooterV1 for disk-image inputs, writes the game's interpreter, object
// and word files and records the four directories. Returns false after its message when the
// INITDIR record is too short to be valid; nothing has been created then.
bool prepare_booter(ExtractorRun& run);

// The bytes of the resource that `entry` locates on the disk images, or nothing. Writes no
// message. The result points into a loaded image.
std::optional<std::span<const std::uint8_t>> booter_resource(const ExtractorRun& run,
                                                             agidata::DirectoryEntry entry);

}  // namespace extractor
