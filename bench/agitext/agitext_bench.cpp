// agitext on a generated game of 256 logics with 200 messages each, 256 inventory items and
// 2,000 words, as whole processes, beside gettext's own programs on the same catalogue:
// `agitext export` beside `msgcat` reading and writing the catalogue it wrote, and
// `agitext import` of that catalogue with every entry translated (msgen's copy, so every
// file is rewritten) beside `msgfmt` compiling the same catalogue.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "bench/extractor/process.h"
#include "tests/support/files.h"
#include "tests/support/text_game.h"
#include "tests/support/work_dir.h"

namespace {

constexpr const char* kMsgcat = MSGCAT_PATH;
constexpr const char* kMsgfmt = MSGFMT_PATH;
constexpr const char* kMsgen = MSGEN_PATH;

// The game in a folder of its own, with its template and msgen's copy of it, made once.
struct BenchGame {
    testsupport::WorkDir dir;
    bool ok = false;
};

BenchGame& bench_game() {
    static BenchGame* game = [] {
        BenchGame* made = new BenchGame;
        testsupport::TextGameShape shape;
        shape.logics = 256;
        shape.messages = 200;
        shape.items = 256;
        shape.words = 2000;
        shape.views = 64;
        shape.seed = 5;
        testsupport::write_game_files(made->dir.path, testsupport::text_game(shape));
        made->ok = bench::run_process({AGITEXT_PATH, "export"}) == 0 &&
                   bench::run_process({kMsgen, "messages.pot", "-o", "en.po"}) == 0;
        return made;
    }();
    return *game;
}

void settle_files(benchmark::State& state) {
    state.PauseTiming();
    sync();
    state.ResumeTiming();
}

void run_each_time(benchmark::State& state, const std::vector<std::string>& command) {
    BenchGame& game = bench_game();
    if (!game.ok) {
        state.SkipWithError("the game or its catalogue could not be made");
        return;
    }
    for (auto _ : state) {
        settle_files(state);
        if (bench::run_process(command) != 0) state.SkipWithError(command[0].c_str());
    }
    state.counters["catalogue_bytes"] =
        static_cast<double>(testsupport::read_file("messages.pot").size());
}

void BM_AgitextExport(benchmark::State& state) {
    run_each_time(state, {AGITEXT_PATH, "export", "-o", "again.pot"});
}

void BM_MsgcatSameCatalogue(benchmark::State& state) {
    run_each_time(state, {kMsgcat, "messages.pot", "-o", "msgcat.pot"});
}

void BM_AgitextImport(benchmark::State& state) {
    run_each_time(state, {AGITEXT_PATH, "import", "en.po"});
}

void BM_MsgfmtSameCatalogue(benchmark::State& state) {
    run_each_time(state, {kMsgfmt, "en.po", "-o", "en.mo"});
}

}  // namespace

BENCHMARK(BM_AgitextExport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MsgcatSameCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AgitextImport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MsgfmtSameCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
