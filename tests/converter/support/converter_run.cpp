/*
 * Runs the converter inside the test process and builds or takes apart the byte data its tests
 * use. VGM files are split by stepping over whole commands, since an operand byte may also be
 * 0x66. A file that is too short or holds an unexpected command fails the calling test and yields
 * just the parts filled so far.
 */
#include "tests/converter/support/converter_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "converter/run.h"

namespace convertertest {

converter::PsgStream fresh_stream(converter::SoundFormat format) {
    converter::PsgStream stream;
    stream.format = format;
    converter::latch_reset(stream);
    return stream;
}

RunResult run_in_process(const std::vector<std::string>& args) {
    RunResult result;
    // Text buffered before the run goes out first, so that it does not count as the converter's.
    std::fflush(stdout);
    std::fflush(stderr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    result.status = converter::run_converter(args);
    std::fflush(stdout);
    std::fflush(stderr);
    result.err = testing::internal::GetCapturedStderr();
    result.out = testing::internal::GetCapturedStdout();
    return result;
}

// Lowest byte first; at() throws std::out_of_range when fewer than four bytes remain.
std::uint32_t u32_at(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes.at(at)) |
           (static_cast<std::uint32_t>(bytes.at(at + 1)) << 8) |
           (static_cast<std::uint32_t>(bytes.at(at + 2)) << 16) |
           (static_cast<std::uint32_t>(bytes.at(at + 3)) << 24);
}

VgmFile split_vgm(const Bytes& file) {
    VgmFile vgm;
    if (file.size() < 64) {
        ADD_FAILURE() << "a VGM file of " << file.size() << " bytes";
        return vgm;
    }
    vgm.header.assign(file.begin(), file.begin() + 64);
    std::size_t at = 64;
    while (at < file.size()) {
        const std::uint8_t command = file[at];
        std::size_t length = 0;
        if (command == 0x50) {
            length = 2;
        } else if (command == 0x61) {
            length = 3;
        } else if (command == 0x62 || command == 0x66) {
            length = 1;
        } else {
            ADD_FAILURE() << "unexpected command " << int(command) << " at " << at;
            return vgm;
        }
        at += length;
        if (command == 0x66) {
            break;
        }
    }
    // A last command cut short by the file's end leaves `at` beyond it, hence the clamp.
    vgm.commands.assign(file.begin() + 64, file.begin() + std::min(at, file.size()));
    vgm.tag.assign(file.begin() + std::min(at, file.size()), file.end());
    return vgm;
}

Bytes gal_file(std::initializer_list<std::uint8_t> records) {
    // The length word leaves out its own two bytes and is stored low byte first: 258 records give
    // 02 01.
    Bytes file(records.size() + 2);
    file[0] = static_cast<std::uint8_t>(records.size() & 0xFF);
    file[1] = static_cast<std::uint8_t>(records.size() >> 8);
    std::copy(records.begin(), records.end(), file.begin() + 2);
    return file;
}

std::uint32_t rational_samples(std::uint64_t ticks) {
    // Multiplying before dividing drops the fraction once for the whole flush: 5 ticks give 12111,
    // not 5 times 2422.
    return static_cast<std::uint32_t>(ticks * 7569408 / 3125);
}

}  // namespace convertertest
