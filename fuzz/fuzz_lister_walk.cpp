// Walks arbitrary bytes as a volume file against directories taken from the input: byte 0 is
// the volume number (low nibble), bytes 1 to 4 the entry counts of the four directories, then
// their entries, then the volume's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "lister/directory_index.h"
#include "lister/walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    std::size_t at = 5;
    lister::Directories directories;
    for (std::size_t k = 0; k < directories.size(); ++k) {
        std::size_t length = data[1 + k] * std::size_t{3};
        if (length > size - at) length = size - at;
        directories[k].assign(data + at, data + at + length);
        at += length;
    }
    lister::DirectoryIndex index = lister::build_directory_index(directories);
    lister::Volume volume;
    volume.number = data[0] & 0x0F;
    volume.name = "VOL." + std::to_string(volume.number);
    volume.bytes = {data + at, size - at};
    // The listing lines go nowhere; opened once for all inputs.
    static std::FILE* listing = std::fopen("/dev/null", "w");
    if (listing == nullptr) return 0;
    (void)lister::walk_volume(index, volume, listing);
    return 0;
}
