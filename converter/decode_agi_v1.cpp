#include "converter/decoders.h"
#include "converter/fix_stuck_notes.h"

namespace converter {

// Byte 0 is the number of ticks per delay (0 counts as 1); every later byte is one event: a
// zero byte is a delay, any other byte goes to the sound generator. The data has no terminator.
void decode_agi_v1(std::span<const std::uint8_t> data, bool fixstuck, PsgStream& stream) {
    if (data.size() < 2) return;
    const std::int64_t ticks_per_delay = data[0] == 0 ? 1 : data[0];
    for (std::size_t position = 1; position < data.size(); ++position) {
        // A sound that has grown too long for the VGM header is refused; nothing more counts.
        if (stream.too_long) return;
        const std::uint8_t byte = data[position];
        if (byte != 0) {
            psg_write(stream, byte);
            continue;
        }
        stream.pending_ticks += ticks_per_delay;
        if (fixstuck) fix_stuck_notes(data, position, stream);
    }
}

}  // namespace converter
