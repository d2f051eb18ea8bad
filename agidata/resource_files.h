#pragma once

#include <optional>
#include <string>
#include <vector>

#include "agidata/resource_kind.h"

namespace agidata {

// Resource numbers run from 0 to this.
inline constexpr unsigned kLargestResourceNumber = 255;

// A file of an extracted game: "lgc/RM.3", "pic/PIC.12", "view/VIEW.0" or "snd/SND.7".
struct ResourceFile {
    // The number in its name; any number above 255 is given as 256.
    unsigned number;
    std::string path;
};

// The number that `name` carries as a file of `kind`, as Gravick writes them: the stem ("RM.",
// "PIC.", "VIEW.", "SND.") in any letter case, then decimal digits without leading zeros. Any
// number above 255 is given as 256. Nothing when `name` is no such file name.
std::optional<unsigned> resource_number(const std::string& name, ResourceKind kind);

// Every name in the folder of `kind` ("lgc", "pic", "view" or "snd", found in any letter case)
// that carries a number, in bytewise order of the names, so that among names differing only in
// letter case the upper-case one comes first. Empty when there is no such folder.
std::vector<ResourceFile> list_resource_files(ResourceKind kind);

}  // namespace agidata
