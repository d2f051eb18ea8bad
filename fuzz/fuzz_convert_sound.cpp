// Converts arbitrary bytes as a sound resource; the first byte picks the options (loop, fixstuck,
// envelope table) and the rest is the sound, whose detected format follows from its bytes.
#include <cstddef>
#include <cstdint>

#include "converter/run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    converter::RunSettings settings;
    settings.loop = (data[0] & 1) != 0;
    settings.fixstuck = (data[0] & 2) != 0;
    settings.envelopes = (data[0] & 4) != 0   ? converter::Envelopes::AgiV3
                         : (data[0] & 8) != 0 ? converter::Envelopes::AgiV2
                                              : converter::Envelopes::Off;
    settings.end_ticks = static_cast<std::int8_t>(data[0] & 0xF0);
    converter::Conversion conversion = converter::convert_sound({data + 1, size - 1}, settings);
    if (conversion.stream.commands.empty() || conversion.stream.commands.back() != 0x66) {
        __builtin_trap();
    }
    return 0;
}
