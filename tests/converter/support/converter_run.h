#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "converter/psg_stream.h"

namespace convertertest {

using Bytes = std::vector<std::uint8_t>;

// A stream as the run prepares it before decoding: empty, the cache cleared, for `format`.
converter::PsgStream fresh_stream(converter::SoundFormat format);

// One in-process run of the converter, with what it wrote to standard output and error.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs converter::run_converter on `args` (program name excluded), capturing both streams.
RunResult run_in_process(const std::vector<std::string>& args);

// The VGM file's parts, read back from its bytes.
struct VgmFile {
    Bytes header;    // the first 64 bytes
    Bytes commands;  // from 0x40 up to and including the end command 0x66
    Bytes tag;       // what follows the end command (the GD3 tag, if any)
};

// Splits a file written by the converter; the command stream is walked command by command.
VgmFile split_vgm(const Bytes& file);

std::uint32_t u32_at(const Bytes& bytes, std::size_t at);

// A GAL file: the length word followed by `records`.
Bytes gal_file(std::initializer_list<std::uint8_t> records);

// Samples of `ticks` GAL/AGI v1 ticks in one flush starting from carry 0.
std::uint32_t rational_samples(std::uint64_t ticks);

}  // namespace convertertest
