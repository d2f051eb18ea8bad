#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tests/support/files.h"

// Small builders of AGI v2 game files for the lister's tests.
namespace listertest {

using testsupport::Bytes;

// The bytes of a directory whose entries locate the given (volume, offset) places; an offset
// of -1 gives the absent entry FF FF FF.
struct Place {
    unsigned volume;
    long offset;
};
Bytes directory(std::initializer_list<Place> places);

// A record: header 12 34 00 and the 16-bit little-endian length of `data`, then `data`.
Bytes record(const Bytes& data);

// The bytes of all `parts`, one after the other.
Bytes join(std::initializer_list<Bytes> parts);

// The four directory files LOGDIR, PICDIR, VIEWDIR and SNDDIR in the current folder.
void write_directories(const Bytes& logic, const Bytes& picture, const Bytes& view,
                       const Bytes& sound);

}  // namespace listertest
