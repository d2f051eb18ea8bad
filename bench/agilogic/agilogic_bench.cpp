// agilogic on six generated games of 2 to 93 logics (253 in all, as many as the six real
// fan-made games have): as whole processes, one `agilogic decompile` and one `agilogic compile`
// per game; and in process, the rate of each direction over every logic of the six games.
// The logics are made like real ones: actions with their arguments, said and other tests in
// nested if/else blocks and or-groups, a backward goto, and a few dozen messages each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "agidata/logic_commands.h"
#include "agidata/words_tok.h"
#include "agilogic/compile.h"
#include "agilogic/decompile.h"
#include "agilogic/decompile_names.h"
#include "bench/extractor/process.h"
#include "tests/support/files.h"
#include "tests/support/logic_builder.h"
#include "tests/support/text_game.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kLogicCounts[] = {2, 10, 27, 45, 76, 93};

struct LogicMaker {
    std::mt19937_64 random;
    std::vector<std::uint16_t> groups;  // the game's word groups
    std::size_t items = 0;
    std::size_t messages = 0;

    std::uint8_t below(std::size_t n) { return static_cast<std::uint8_t>(random() % n); }

    void action(Bytes& code) {
        const auto actions = agidata::logic_actions();
        const agidata::LogicCommand& command = actions[1 + below(actions.size() - 1)];
        code.push_back(command.opcode);
        for (std::size_t a = 0; a < command.argument_count; ++a) {
            switch (command.kinds[a]) {
                case agidata::ArgumentKind::message:
                    code.push_back(1 + below(messages));
                    break;
                case agidata::ArgumentKind::item:
                    code.push_back(below(items));
                    break;
                default:
                    code.push_back(below(256));
                    break;
            }
        }
    }

    void test(Bytes& code) {
        if (below(3) == 0) {
            const std::size_t count = 1 + below(3);
            code.push_back(agidata::kLogicSaid);
            code.push_back(static_cast<std::uint8_t>(count));
            for (std::size_t w = 0; w < count; ++w) {
                const std::uint16_t group = groups[below(groups.size())];
                code.push_back(static_cast<std::uint8_t>(group));
                code.push_back(static_cast<std::uint8_t>(group >> 8));
            }
            return;
        }
        if (below(4) == 0) code.push_back(agidata::kLogicNot);
        const auto tests = agidata::logic_tests();
        const agidata::LogicCommand& command = tests[1 + below(12)];
        code.push_back(command.opcode);
        for (std::size_t a = 0; a < command.argument_count; ++a) {
            code.push_back(command.kinds[a] == agidata::ArgumentKind::item ? below(items)
                                                                           : below(256));
        }
    }

    static void put_length(Bytes& code, std::size_t at, std::size_t length) {
        code[at] = static_cast<std::uint8_t>(length);
        code[at + 1] = static_cast<std::uint8_t>(length >> 8);
    }

    void block(Bytes& code, int depth, std::size_t statements) {
        for (std::size_t s = 0; s < statements; ++s) {
            if (depth < 3 && below(4) == 0) {
                code.push_back(agidata::kLogicIf);
                const std::size_t terms = 1 + below(3);
                for (std::size_t t = 0; t < terms; ++t) {
                    if (below(4) == 0) {
                        code.push_back(agidata::kLogicOr);
                        test(code);
                        test(code);
                        code.push_back(agidata::kLogicOr);
                    } else {
                        test(code);
                    }
                }
                code.push_back(agidata::kLogicIf);
                const std::size_t then_length = code.size();
                code.resize(code.size() + 2);
                block(code, depth + 1, 1 + below(5));
                if (below(3) == 0) {
                    code.push_back(agidata::kLogicGoto);
                    const std::size_t else_length = code.size();
                    code.resize(code.size() + 2);
                    put_length(code, then_length, code.size() - then_length - 2);
                    block(code, depth + 1, 1 + below(4));
                    put_length(code, else_length, code.size() - else_length - 2);
                } else {
                    put_length(code, then_length, code.size() - then_length - 2);
                }
            } else {
                action(code);
            }
        }
    }

    Bytes logic() {
        Bytes code;
        block(code, 0, 20 + below(30));
        // A loop back to the start, as real logics have a few.
        code.push_back(agidata::kLogicGoto);
        const std::size_t back = code.size() + 2;
        put_length(code, code.size(), 0);
        code.resize(back);
        put_length(code, back - 2, 0x10000 - back);
        code.push_back(0x00);
        std::vector<std::optional<std::string>> texts;
        for (std::size_t k = 0; k < messages; ++k) {
            std::string text = "Message " + std::to_string(k + 1) + " of this room.";
            for (std::size_t w = below(5); w > 0; --w) text += " There is more to say here.";
            texts.emplace_back(std::move(text));
        }
        return testsupport::logic_bytes({code, texts, true, {}});
    }
};

// The six games, each in a folder of its own with its sources decompiled once, made once.
struct BenchGames {
    testsupport::WorkDir dir;
    std::vector<fs::path> folders;
    std::vector<Bytes> logics;                                 // every logic of the six games
    std::vector<std::pair<std::string, std::string>> sources;  // path, text
    std::vector<std::size_t> game_of;                          // by logic: its game's index
    std::vector<std::size_t> source_game_of;                   // by source: its game's index
    std::vector<agilogic::LogicGame> games;  // each game's words and items, by index
    bool ok = true;
};

// Made once; the work folder goes when the program ends.
BenchGames& bench_games() {
    static BenchGames made;
    static const bool ready = [] {
        for (std::size_t g = 0; g < std::size(kLogicCounts); ++g) {
            testsupport::TextGameShape shape;
            shape.logics = 0;
            shape.items = 30;
            shape.words = 500;
            shape.views = 0;
            shape.seed = g + 1;
            const fs::path folder = made.dir.path / ("game" + std::to_string(g));
            testsupport::write_game_files(folder, testsupport::text_game(shape));
            LogicMaker maker{std::mt19937_64(g), {}, shape.items, 20 + g * 5};
            const agidata::WordsRead words =
                agidata::read_words_tok(testsupport::read_file(folder / "WORDS.TOK"));
            for (const agidata::VocabularyWord& word : words.file.words) {
                maker.groups.push_back(word.group);
            }
            for (std::size_t n = 0; n < kLogicCounts[g]; ++n) {
                made.logics.push_back(maker.logic());
                made.game_of.push_back(g);
                testsupport::write_file(folder / "lgc" / ("RM." + std::to_string(n)),
                                        made.logics.back());
            }
            made.folders.push_back(folder);
            fs::current_path(folder);
            made.ok = made.ok && bench::run_process({AGILOGIC_PATH, "decompile"}) == 0;
            for (const auto& entry : fs::directory_iterator("src")) {
                const Bytes text = testsupport::read_file(entry.path());
                made.sources.emplace_back(entry.path().string(),
                                          std::string(text.begin(), text.end()));
                made.source_game_of.push_back(g);
            }
            // Each source is compiled with its own game's words and items, as in its folder.
            made.games.push_back(agilogic::load_logic_game(".").game);
            fs::current_path(made.dir.path);
        }
        return true;
    }();
    (void)ready;
    return made;
}

// Writes one byte over every file of `folder`: old files with other bytes, that the next run
// must replace.
void spoil_files(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        testsupport::write_file(entry.path(), Bytes{'x'});
    }
}

// One decompile and one compile per game, as whole processes: the six games' total. On a busy
// machine the wall time includes waiting for a processor; children_cpu_ms is the processor
// time the twelve processes used, per iteration. With `replacing` off, the sources are
// written into an empty src/ and compiling back finds every logic as it was (and leaves it);
// with it on, every source and every logic exists beforehand with other bytes, so that each
// run replaces every file it writes.
void decompile_and_compile(benchmark::State& state, bool replacing) {
    BenchGames& games = bench_games();
    if (!games.ok) {
        state.SkipWithError("the games could not be made");
        return;
    }
    const double cpu_before = 1000 * bench::children_cpu_seconds();
    for (auto _ : state) {
        state.PauseTiming();
        for (const fs::path& folder : games.folders) {
            if (replacing) {
                spoil_files(folder / "src");
            } else {
                fs::remove_all(folder / "src");
            }
        }
        sync();
        state.ResumeTiming();
        for (const fs::path& folder : games.folders) {
            fs::current_path(folder);
            // The spoiled sources differ from what decompiling writes: only --force replaces them.
            bool ok =
                bench::run_process(
                    replacing ? std::vector<std::string>{AGILOGIC_PATH, "decompile", "--force"}
                              : std::vector<std::string>{AGILOGIC_PATH, "decompile"}) == 0;
            if (replacing) {
                state.PauseTiming();
                spoil_files("lgc");
                sync();
                state.ResumeTiming();
            }
            ok = ok && bench::run_process({AGILOGIC_PATH, "compile"}) == 0;
            if (!ok) state.SkipWithError("agilogic failed");
        }
        fs::current_path(games.dir.path);
    }
    state.counters["logics"] = static_cast<double>(games.logics.size());
    state.counters["children_cpu_ms"] = (1000 * bench::children_cpu_seconds() - cpu_before) /
                                        static_cast<double>(state.iterations());
}

void BM_DecompileAndCompileSixGames(benchmark::State& state) {
    decompile_and_compile(state, false);
}

void BM_DecompileAndCompileSixGamesReplacingEveryFile(benchmark::State& state) {
    decompile_and_compile(state, true);
}

// What twelve processes cost before they do any work, the floor under the figures above:
// `agilogic --version` (the program started, its libraries loaded and bound, nothing read),
// and `/bin/true` (a process started at all).
void twelve_starts(benchmark::State& state, const std::vector<std::string>& arguments) {
    const double cpu_before = 1000 * bench::children_cpu_seconds();
    for (auto _ : state) {
        for (int run = 0; run < 12; ++run) {
            if (bench::run_process(arguments) != 0) state.SkipWithError("the program failed");
        }
    }
    state.counters["children_cpu_ms"] = (1000 * bench::children_cpu_seconds() - cpu_before) /
                                        static_cast<double>(state.iterations());
}

void BM_TwelveStartsOfAgilogicVersion(benchmark::State& state) {
    twelve_starts(state, {AGILOGIC_PATH, "--version"});
}

void BM_TwelveStartsOfTrue(benchmark::State& state) {
    twelve_starts(state, {"/bin/true"});
}

void BM_DecompileInProcess(benchmark::State& state) {
    BenchGames& games = bench_games();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < games.logics.size(); ++i) {
            const agilogic::DecompileResult result = agilogic::decompile_logic(
                games.logics[i], agilogic::Dialect::txt, games.games[games.game_of[i]]);
            benchmark::DoNotOptimize(result.source.data());
            bytes += games.logics[i].size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_CompileInProcess(benchmark::State& state) {
    BenchGames& games = bench_games();
    std::size_t bytes = 0;
    const agilogic::ReadSourceFile no_includes = [](const std::string&) {
        return std::optional<std::string>();
    };
    for (auto _ : state) {
        for (std::size_t i = 0; i < games.sources.size(); ++i) {
            const auto& [path, text] = games.sources[i];
            const agilogic::CompileResult result =
                agilogic::compile_logic(path, text, agilogic::Dialect::txt,
                                        games.games[games.source_game_of[i]], no_includes);
            if (!result.ok) state.SkipWithError("a source does not compile");
            benchmark::DoNotOptimize(result.logic.data());
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// The same round trip in the `.lgc` dialect: without names (argument 0), with the game's
// reserved names as `decompile` writes them by default (1), and with a names file too that
// names every variable, flag, object, string, item and controller (2), which each source
// includes.
struct NamedSources {
    std::string names_file;
    std::vector<agilogic::SourceNames> names;                  // by game
    std::vector<std::pair<std::string, std::string>> sources;  // path, text: by logic
};

// `names`: 0 none, 1 the game's, 2 the game's and the file's.
NamedSources make_named_sources(int names) {
    NamedSources made;
    for (const char letter : {'v', 'f', 'o', 's', 'i', 'c'}) {
        for (int n = 0; n < 256 && names == 2; ++n) {
            const std::string value = letter + std::to_string(n);
            made.names_file += "#define n" + value + " " + value + "\n";
        }
    }
    BenchGames& games = bench_games();
    std::vector<agilogic::NamesFile> files;
    if (names == 2) files.push_back({"names.txt", agilogic::read_defines(made.names_file)});
    for (const agilogic::LogicGame& game : games.games) {
        made.names.push_back(
            agilogic::make_source_names(game, agilogic::Dialect::lgc, names > 0, files));
    }
    for (std::size_t i = 0; i < games.logics.size(); ++i) {
        const std::size_t g = games.game_of[i];
        const agilogic::DecompileResult result = agilogic::decompile_logic(
            games.logics[i], agilogic::Dialect::lgc, games.games[g], &made.names[g]);
        made.sources.emplace_back("logic." + std::to_string(i) + ".lgc", result.source);
    }
    return made;
}

NamedSources& named_sources(int names) {
    static NamedSources made[3] = {make_named_sources(0), make_named_sources(1),
                                   make_named_sources(2)};
    return made[names];
}

void BM_DecompileWithNamesInProcess(benchmark::State& state) {
    BenchGames& games = bench_games();
    const NamedSources& named = named_sources(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < games.logics.size(); ++i) {
            const std::size_t g = games.game_of[i];
            const agilogic::DecompileResult result = agilogic::decompile_logic(
                games.logics[i], agilogic::Dialect::lgc, games.games[g], &named.names[g]);
            benchmark::DoNotOptimize(result.source.data());
            bytes += games.logics[i].size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_CompileWithNamesInProcess(benchmark::State& state) {
    BenchGames& games = bench_games();
    const NamedSources& named = named_sources(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    const agilogic::ReadSourceFile names_file = [&](const std::string& path) {
        return path == "names.txt" ? std::optional<std::string>(named.names_file) : std::nullopt;
    };
    for (auto _ : state) {
        for (std::size_t i = 0; i < named.sources.size(); ++i) {
            const auto& [path, text] = named.sources[i];
            const agilogic::CompileResult result = agilogic::compile_logic(
                path, text, agilogic::Dialect::lgc, games.games[games.game_of[i]], names_file);
            if (!result.ok) state.SkipWithError("a named source does not compile");
            benchmark::DoNotOptimize(result.logic.data());
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_DecompileAndCompileSixGames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecompileAndCompileSixGamesReplacingEveryFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TwelveStartsOfAgilogicVersion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwelveStartsOfTrue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecompileInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecompileWithNamesInProcess)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileWithNamesInProcess)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
