// picture_expand's throughput in bytes of output per second on a 65,535-byte picture whose
// pen colour or priority colour changes every few lines, beside plain copies of the same bytes:
// memcpy, and a loop that copies one byte at a time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "agidata/picture_compress.h"
#include "agidata/picture_expand.h"
#include "tests/support/sample_data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kPictureSize = 65535;

// Line commands over random coordinates, with a colour command (F0 or F2 and a colour) in front
// of every `run` coordinate bytes, as drawings that change pens often have.
Bytes picture(std::size_t run) {
    Bytes noise = testsupport::random_bytes(kPictureSize, 5);
    Bytes bytes;
    for (std::size_t i = 0; bytes.size() < kPictureSize; ++i) {
        if (i % run == 0) {
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(i % 2 ? 0xF0 : 0xF2),
                                       static_cast<std::uint8_t>(noise[i] & 0x0F), 0xF6});
        }
        bytes.push_back(static_cast<std::uint8_t>(noise[i] % 160));
    }
    bytes.resize(kPictureSize);
    return bytes;
}

void BM_PictureExpand(benchmark::State& state) {
    Bytes data = picture(static_cast<std::size_t>(state.range(0)));
    Bytes stored = *agidata::picture_compress(data);
    Bytes output(kPictureSize);
    for (auto _ : state) {
        std::size_t written = agidata::picture_expand(stored, output);
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
    }
    if (output != data) state.SkipWithError("expansion gave wrong bytes");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = static_cast<double>(stored.size()) / data.size();
}

// The yardstick: one copy of the picture's bytes.
void BM_PictureCopy(benchmark::State& state) {
    Bytes data = picture(16);
    Bytes output(kPictureSize);
    for (auto _ : state) {
        std::memcpy(output.data(), data.data(), data.size());
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

// A second yardstick: the same bytes copied one at a time, as a loop that moves each byte on
// its own would (the barrier keeps the compiler from turning it into memcpy).
void BM_PictureCopyByteByByte(benchmark::State& state) {
    Bytes data = picture(16);
    Bytes output(kPictureSize);
    for (auto _ : state) {
        for (std::size_t i = 0; i < data.size(); ++i) {
            output[i] = data[i];
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(output.data());
    }
    if (output != data) state.SkipWithError("copy gave wrong bytes");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

}  // namespace

// Coordinate bytes between colour commands: often, now and then, and rarely.
BENCHMARK(BM_PictureExpand)->Arg(4)->Arg(16)->Arg(256);
BENCHMARK(BM_PictureCopy);
BENCHMARK(BM_PictureCopyByteByByte);
