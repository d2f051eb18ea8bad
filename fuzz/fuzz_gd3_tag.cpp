// Reads arbitrary bytes as GD3.inf and lays out the tag with a title: byte 0 is the title's
// length, the title's bytes follow, the rest is the file's contents.
#include <cstddef>
#include <cstdint>
#include <string>

#include "converter/gd3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::size_t title_length = data[0];
    if (title_length > size - 1) title_length = size - 1;
    std::string title(reinterpret_cast<const char*>(data + 1), title_length);
    std::size_t at = 1 + title_length;

    converter::Gd3Fields fields =
        converter::gd3_fields_from_units(converter::gd3_units({data + at, size - at}));
    fields[0] = converter::title_units(title);
    if (fields[0].size() > converter::kGd3SlotUnits) __builtin_trap();
    std::size_t units = 0;
    for (std::size_t slot = 2; slot < converter::kGd3SlotCount; ++slot) {
        if (fields[slot].size() > converter::kGd3LineUnits) __builtin_trap();
    }
    for (const std::u16string& field : fields) units += field.size() + 1;
    std::vector<std::uint8_t> tag = converter::lay_out_gd3_tag(fields);
    std::uint32_t data_length = tag[8] | tag[9] << 8 | tag[10] << 16 | std::uint32_t{tag[11]} << 24;
    if (tag.size() != 12 + 2 * units || data_length != 2 * units) __builtin_trap();
    return 0;
}
