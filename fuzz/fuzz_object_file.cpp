// Reads arbitrary bytes as OBJECT; a file that reads is written again, and what is written must
// read as the same items, encrypted or not as before.
#include <cstddef>
#include <cstdint>

#include "agidata/object_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const agidata::ObjectRead read = agidata::read_object_file({data, size});
    if (!read.ok) return 0;
    const agidata::ObjectWrite write = agidata::write_object_file(read.file);
    if (!write.ok) return 0;  // too long to be told encrypted once names are shared
    const agidata::ObjectRead back = agidata::read_object_file(write.bytes);
    if (!back.ok || back.file.encrypted != read.file.encrypted ||
        back.file.animated_objects != read.file.animated_objects ||
        back.file.items.size() != read.file.items.size() ||
        back.file.trailing != read.file.trailing) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < read.file.items.size(); ++i) {
        if (back.file.items[i].name != read.file.items[i].name ||
            back.file.items[i].room != read.file.items[i].room) {
            __builtin_trap();
        }
    }
    return 0;
}
