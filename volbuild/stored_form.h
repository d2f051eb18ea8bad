#pragma once

#include <cstdint>
#include <vector>

#include "volbuild/run.h"

namespace volbuild {

// The bytes a record stores after its header.
struct StoredForm {
    // Bit 7 of the volume byte: the bytes are a picture in the picture compression of AGI v3.
    bool picture_compressed = false;
    std::vector<std::uint8_t> bytes;
};

// How `resource` is stored. AGI v2 games and --nocompress store every resource as it is. AGI v3
// stores a picture in the picture compression when that makes it smaller, and every other
// resource LZW-compressed when that makes it smaller, else as it is.
StoredForm stored_form(const Settings& settings, const Resource& resource);

}  // namespace volbuild
