#pragma once

#include <array>

#include "agidata/resource_kind.h"

// The lister's fixed texts, byte for byte.
namespace lister::text {

// Standard output, for --help as the only argument (the lister takes no arguments otherwise).
inline constexpr const char* kUsage =
    "Usage: vollayout\n"
    "\n"
    "Run in the folder of an AGI v2 game: reads LOGDIR, PICDIR, VIEWDIR, SNDDIR and VOL.0 to\n"
    "VOL.15, and writes beside each volume file VOL.n a listing VOLn.DRV of the resource that\n"
    "each of its records holds. Arguments are ignored.\n";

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
