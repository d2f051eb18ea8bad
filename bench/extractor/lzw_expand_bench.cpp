// lzw_expand's throughput in bytes of output per second on 65,535-byte records of text-like,
// random and single-byte-run data, beside ncompress (uncompress.real, a whole process)
// expanding the same text-like data compressed with `compress -b 12`: one record per process,
// and 256 records in one file, which spreads the process start over 16 MB.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "agidata/lzw.h"
#include "agidata/lzw_compress.h"
#include "bench/extractor/process.h"
#include "tests/support/files.h"
#include "tests/support/sample_data.h"
#include "tests/support/work_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kRecordSize = 65535;
constexpr std::size_t kRecordCount = 256;
constexpr const char* kCompress = COMPRESS_PATH;
constexpr const char* kUncompress = UNCOMPRESS_PATH;

// The text-like records, distinct seeds; the first is the one lzw_expand expands.
Bytes text_like_records(std::size_t count) {
    Bytes all;
    for (std::size_t i = 0; i < count; ++i) {
        Bytes record = testsupport::text_like_bytes(kRecordSize, 1 + i);
        all.insert(all.end(), record.begin(), record.end());
    }
    return all;
}

void expand_record(benchmark::State& state, const Bytes& data) {
    Bytes compressed = agidata::lzw_compress(data);
    Bytes output(kRecordSize);
    for (auto _ : state) {
        std::size_t written = agidata::lzw_expand(compressed, output);
        benchmark::DoNotOptimize(written);
        benchmark::ClobberMemory();
        if (written != data.size()) state.SkipWithError("expansion gave a wrong length");
    }
    if (output != data) state.SkipWithError("expansion gave wrong bytes");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = static_cast<double>(compressed.size()) / data.size();
}

void BM_LzwExpand_TextLike(benchmark::State& state) {
    expand_record(state, testsupport::text_like_bytes(kRecordSize, 1));
}
void BM_LzwExpand_Random(benchmark::State& state) {
    expand_record(state, testsupport::random_bytes(kRecordSize, 1));
}
void BM_LzwExpand_ByteRun(benchmark::State& state) {
    expand_record(state, testsupport::byte_run(kRecordSize, 'a'));
}

// uncompress.real run as a process on `count` text-like records compressed with -b 12.
void BM_Ncompress_TextLike(benchmark::State& state) {
    std::size_t count = static_cast<std::size_t>(state.range(0));
    testsupport::WorkDir dir;
    Bytes data = text_like_records(count);
    testsupport::write_file("text", data);
    if (bench::run_process({kCompress, "-b", "12", "-c", "text"}, "text.Z") != 0) {
        state.SkipWithError("compress failed");
        return;
    }
    for (auto _ : state) {
        if (bench::run_process({kUncompress, "-c", "text.Z"}, "expanded") != 0) {
            state.SkipWithError("uncompress.real failed");
        }
    }
    if (testsupport::read_file("expanded") != data) state.SkipWithError("wrong expansion");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] =
        static_cast<double>(testsupport::read_file("text.Z").size()) / data.size();
}

}  // namespace

BENCHMARK(BM_LzwExpand_TextLike);
BENCHMARK(BM_LzwExpand_Random);
BENCHMARK(BM_LzwExpand_ByteRun);
BENCHMARK(BM_Ncompress_TextLike)
    ->Arg(1)
    ->Arg(kRecordCount)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
