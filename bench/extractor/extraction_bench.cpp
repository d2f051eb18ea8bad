// Gravick extracting a generated AGI v3 game as a whole process: 1,024 LZW-compressed
// resources of text-like data (4 kinds x 256, 4 to 30 KB each and one of 65,535 bytes per
// kind, about 17 MB) over 10 volumes. Beside it, as whole processes on the same bytes:
// ncompress (uncompress.real) expanding the 17 MB compressed with `compress -b 12`, and
// `cp -r` of the extracted tree over an existing copy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/extractor/bench_game.h"
#include "bench/extractor/process.h"
#include "tests/support/agi_game_builder.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

constexpr const char* kCompress = COMPRESS_PATH;
constexpr const char* kUncompress = UNCOMPRESS_PATH;
constexpr const char* kCopy = "/bin/cp";
constexpr const char* kOutputFolders[] = {"lgc", "pic", "view", "snd"};

struct BenchGame {
    std::vector<testsupport::GameResource> resources;
    testsupport::GameFiles files;
    Bytes all_data;  // every resource's bytes, one after the other
};

BenchGame make_game() {
    BenchGame game;
    game.resources = bench::v3_bench_resources();
    for (const testsupport::GameResource& resource : game.resources) {
        game.all_data.insert(game.all_data.end(), resource.data.begin(), resource.data.end());
    }
    game.files = testsupport::build_v3_game("BENCH", game.resources);
    return game;
}

// Built once: compressing 17 MB takes a moment.
// Waits, untimed, until the files of the previous iteration are on disk. Replacing a file
// whose data is still being written back waits for that write, so without this each run would
// be timed with the disk work of the one before it.
void settle_files(benchmark::State& state) {
    state.PauseTiming();
    sync();
    state.ResumeTiming();
}

const BenchGame& bench_game() {
    static const BenchGame game = make_game();
    return game;
}

std::vector<std::string> with_folders(std::vector<std::string> arguments,
                                      const std::string& below) {
    for (const char* folder : kOutputFolders) arguments.push_back(below + folder);
    return arguments;
}

void BM_GravickExtractsV3Game(benchmark::State& state) {
    const BenchGame& game = bench_game();
    testsupport::WorkDir dir;
    testsupport::write_game_files(dir.path, game.files);
    for (auto _ : state) {
        settle_files(state);
        if (bench::run_process({GRAVICK_PATH, "BENCHDIR"}) != 0) {
            state.SkipWithError("Gravick failed");
        }
    }
    testsupport::GameFiles written;
    for (const char* folder : kOutputFolders) {
        for (const auto& [name, bytes] : testsupport::read_tree(folder)) {
            written[std::string(folder) + "/" + name] = bytes;
        }
    }
    if (written != testsupport::extracted_tree(game.resources)) state.SkipWithError("wrong tree");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * game.all_data.size()));
    std::size_t stored = 0;
    for (const auto& [name, bytes] : game.files) stored += bytes.size();
    state.counters["ratio"] = static_cast<double>(stored) / game.all_data.size();
}

void BM_NcompressExpandsSameBytes(benchmark::State& state) {
    const BenchGame& game = bench_game();
    testsupport::WorkDir dir;
    testsupport::write_file("all", game.all_data);
    if (bench::run_process({kCompress, "-b", "12", "-c", "all"}, "all.Z") != 0) {
        state.SkipWithError("compress failed");
        return;
    }
    for (auto _ : state) {
        settle_files(state);
        if (bench::run_process({kUncompress, "-c", "all.Z"}, "expanded") != 0) {
            state.SkipWithError("uncompress.real failed");
        }
    }
    if (testsupport::read_file("expanded") != game.all_data) state.SkipWithError("wrong bytes");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * game.all_data.size()));
    state.counters["ratio"] =
        static_cast<double>(testsupport::read_file("all.Z").size()) / game.all_data.size();
}

void BM_CopyOfExtractedTree(benchmark::State& state) {
    const BenchGame& game = bench_game();
    testsupport::WorkDir dir;
    testsupport::write_game_files("tree", testsupport::extracted_tree(game.resources));
    fs::create_directory("copy");
    // The first copy creates the files; the timed ones replace them, as an extraction does.
    std::vector<std::string> copy = with_folders({kCopy, "-r"}, "tree/");
    copy.push_back("copy/");
    if (bench::run_process(copy) != 0) {
        state.SkipWithError("cp failed");
        return;
    }
    for (auto _ : state) {
        settle_files(state);
        if (bench::run_process(copy) != 0) state.SkipWithError("cp failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * game.all_data.size()));
}

}  // namespace

BENCHMARK(BM_GravickExtractsV3Game)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NcompressExpandsSameBytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyOfExtractedTree)->UseRealTime()->Unit(benchmark::kMillisecond);
