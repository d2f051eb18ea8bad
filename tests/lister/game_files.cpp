/*
 * Builds directories, records and volumes as byte vectors in memory and writes the four
 * directories to the current folder, so a test can state a whole game as offsets and data.
 */
#include "tests/lister/game_files.h"

#include <algorithm>

#include "agidata/directory_entry.h"

namespace listertest {

Bytes directory(std::initializer_list<Place> places) {
    Bytes bytes;
    for (const Place& place : places) {
        if (place.offset < 0) {
            bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF});
            continue;
        }
        // An entry takes three bytes whether present or absent, so entry i begins at byte 3 * i.
        agidata::DirectoryEntry entry =
            agidata::make_entry(place.volume, static_cast<std::uint32_t>(place.offset));
        bytes.insert(bytes.end(), entry.bytes, entry.bytes + 3);
    }
    return bytes;
}

Bytes record(const Bytes& data) {
    // The vector starts zeroed, which leaves byte 2 at 0. Only 16 bits of the length are kept, so
    // `data` must stay below 0x10000 bytes.
    Bytes bytes(5 + data.size());
    bytes[0] = 0x12;
    bytes[1] = 0x34;
    bytes[3] = static_cast<std::uint8_t>(data.size());
    bytes[4] = static_cast<std::uint8_t>(data.size() >> 8);
    std::copy(data.begin(), data.end(), bytes.begin() + 5);
    return bytes;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

void write_directories(const Bytes& logic, const Bytes& picture, const Bytes& view,
                       const Bytes& sound) {
    testsupport::write_file("LOGDIR", logic);
    testsupport::write_file("PICDIR", picture);
    testsupport::write_file("VIEWDIR", view);
    testsupport::write_file("SNDDIR", sound);
}

}  // namespace listertest
