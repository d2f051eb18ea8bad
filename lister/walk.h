#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "lister/directory_index.h"

namespace lister {

// One loaded volume file.
struct Volume {
    unsigned number = 0;
    std::string name;  // "VOL.n", as it appears in messages and listing lines
    std::span<const std::uint8_t> bytes;
};

enum class WalkEnd {
    Finished,     // the volume's end was reached (or a referenced record ran past it)
    InvalidData,  // a record did not begin with its signature; the message has been written
};

// Walks `volume` record by record from its first byte, writing one listing line per kind that
// locates a record, or one unreferenced line, to `listing`. Writes the invalid-data message to
// standard error before returning InvalidData. Never reads outside `volume.bytes`.
WalkEnd walk_volume(const DirectoryIndex& index, const Volume& volume, std::FILE* listing);

}  // namespace lister
