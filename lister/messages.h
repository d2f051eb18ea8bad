#pragma once

#include <array>

#include "agidata/resource_kind.h"

// The lister's fixed texts, byte for byte.
namespace lister::text {

inline constexpr const char* kCannotLoadDirectories = "Cannot load directories.\n";
inline constexpr const char* kInvalidData = "Invalid data in %s at position $%x\n";
inline constexpr const char* kKindLine = "%s%d\n";
inline constexpr const char* kUnreferencedLine = "; Unreferenced resource in %s at position $%x\n";

inline constexpr const char* kVolumeNameFormat = "VOL.%d";
inline constexpr const char* kListingNameFormat = "VOL%d.DRV";

// Indexed by ResourceKind.
inline constexpr std::array<const char*, agidata::kResourceKindCount> kDirectoryNames = {
    "LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"};
inline constexpr std::array<const char*, agidata::kResourceKindCount> kKindLetters = {"r", "p", "v",
                                                                                      "s"};

}  // namespace lister::text
