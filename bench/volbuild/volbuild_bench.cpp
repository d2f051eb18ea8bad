// volbuild rebuilding, as AGI v3, the tree that Gravick extracts from the generated 1,024-resource
// game of the extraction benchmark (about 17 MB of text-like data), beside ncompress's
// `compress -b 11` on the same 17 MB as one file, both as whole processes. Sizes: the total of
// the stored lengths that lzw_compress gives (a record is stored as it is when compression does
// not make it smaller) beside the total of `compress -b 11 -c` on each resource file less its
// 3-byte header. And lzw_compress in-process on 65,535-byte resources.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "agidata/lzw.h"
#include "agidata/lzw_compress.h"
#include "bench/extractor/bench_game.h"
#include "bench/extractor/process.h"
#include "tests/support/agi_game_builder.h"
#include "tests/support/files.h"
#include "tests/support/sample_data.h"
#include "tests/support/work_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kCompress = COMPRESS_PATH;
constexpr const char* kOutputFolders[] = {"lgc", "pic", "view", "snd"};
constexpr std::size_t kNcompressHeader = 3;
constexpr std::size_t kV3RecordHeader = 7;

struct ExtractedTree {
    testsupport::GameFiles files;  // "lgc/RM.0" -> bytes, as Gravick wrote them
    Bytes all_data;                // every file's bytes, one after the other
    std::size_t ncompress_total = 0;
    bool ok = false;
};

// Builds the game, runs Gravick on it and reads back what it wrote; compresses each file with
// `compress -b 11 -c`. Done once: it takes a few seconds.
ExtractedTree make_tree() {
    ExtractedTree tree;
    testsupport::WorkDir dir;
    std::vector<testsupport::GameResource> resources = bench::v3_bench_resources();
    testsupport::write_game_files(dir.path, testsupport::build_v3_game("BENCH", resources));
    if (bench::run_process({GRAVICK_PATH, "BENCHDIR"}) != 0) return tree;
    for (const char* folder : kOutputFolders) {
        for (const auto& [name, bytes] : testsupport::read_tree(folder)) {
            std::string path = std::string(folder) + "/" + name;
            tree.files[path] = bytes;
            tree.all_data.insert(tree.all_data.end(), bytes.begin(), bytes.end());
            if (bench::run_process({kCompress, "-b", "11", "-c", path}, "one.Z") != 0) return tree;
            tree.ncompress_total += testsupport::read_file("one.Z").size() - kNcompressHeader;
        }
    }
    tree.ok = tree.files == testsupport::extracted_tree(resources);
    return tree;
}

const ExtractedTree& extracted_tree() {
    static const ExtractedTree tree = make_tree();
    return tree;
}

// Waits, untimed, until the files of the previous iteration are on disk, so that no run is
// timed with the disk work of the one before it.
void settle_files(benchmark::State& state) {
    state.PauseTiming();
    sync();
    state.ResumeTiming();
}

std::size_t stored_length(const Bytes& data, agidata::LzwWorkspace& workspace) {
    return std::min(agidata::lzw_compress(data, workspace).size(), data.size());
}

void BM_LzwCompressExtractedTree(benchmark::State& state) {
    const ExtractedTree& tree = extracted_tree();
    if (!tree.ok) {
        state.SkipWithError("the extracted tree could not be made");
        return;
    }
    // One workspace for every resource, as volbuild keeps one.
    agidata::LzwWorkspace workspace;
    std::size_t stored = 0;
    for (auto _ : state) {
        stored = 0;
        for (const auto& [name, bytes] : tree.files) stored += stored_length(bytes, workspace);
    }
    for (const auto& [name, bytes] : tree.files) {
        Bytes compressed = agidata::lzw_compress(bytes);
        Bytes expanded(bytes.size());
        expanded.resize(agidata::lzw_expand(compressed, expanded));
        if (expanded != bytes) state.SkipWithError(("wrong round trip: " + name).c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tree.all_data.size()));
    state.counters["stored"] = static_cast<double>(stored);
    state.counters["ncompress"] = static_cast<double>(tree.ncompress_total);
    state.counters["vs_ncompress"] = static_cast<double>(stored) / tree.ncompress_total;
}

void BM_VolbuildV3ExtractedTree(benchmark::State& state) {
    const ExtractedTree& tree = extracted_tree();
    if (!tree.ok) {
        state.SkipWithError("the extracted tree could not be made");
        return;
    }
    testsupport::WorkDir dir;
    testsupport::write_game_files(dir.path, tree.files);
    for (auto _ : state) {
        settle_files(state);
        if (bench::run_process({VOLBUILD_PATH, "--v3", "BENCH", "--overwrite"}) != 0) {
            state.SkipWithError("volbuild failed");
        }
    }
    // The volumes hold the records and nothing else: their stored lengths are what remains
    // after the headers.
    std::size_t volumes = 0;
    for (const auto& [name, bytes] : testsupport::read_tree(".")) {
        if (name.rfind("BENCHVOL.", 0) == 0) volumes += bytes.size();
    }
    std::size_t stored = volumes - kV3RecordHeader * tree.files.size();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tree.all_data.size()));
    state.counters["stored"] = static_cast<double>(stored);
    state.counters["vs_ncompress"] = static_cast<double>(stored) / tree.ncompress_total;
}

void BM_NcompressSameBytesAsOneFile(benchmark::State& state) {
    const ExtractedTree& tree = extracted_tree();
    testsupport::WorkDir dir;
    testsupport::write_file("all", tree.all_data);
    for (auto _ : state) {
        settle_files(state);
        if (bench::run_process({kCompress, "-b", "11", "-c", "all"}, "all.Z") != 0) {
            state.SkipWithError("compress failed");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tree.all_data.size()));
    state.counters["one_file"] = static_cast<double>(testsupport::read_file("all.Z").size());
    state.counters["per_file"] = static_cast<double>(tree.ncompress_total);
}

// The floor under any encoder of this kind: a greedy walk of the longest matches over the tree's
// bytes with a fixed, full dictionary (made from the start of the bytes), writing nothing. One
// dependent table load per byte and a mispredicted branch where each match ends, as in
// lzw_compress and in compress's own loop. With two streams, the two halves of the bytes are
// walked in step, so that their loads overlap.
// The table of (code << 8 | byte) -> the longer string's code, 0 for none.
std::vector<std::uint16_t> fill_dictionary(const Bytes& data) {
    std::vector<std::uint16_t> children(std::size_t{2048} << 8, 0);
    int next = 258;
    int code = data[0];
    for (std::size_t pos = 1; next < 2048 && pos < data.size(); ++pos) {
        std::uint16_t& child = children[static_cast<std::size_t>(code) << 8 | data[pos]];
        if (child != 0) {
            code = child;
        } else {
            child = static_cast<std::uint16_t>(next++);
            code = data[pos];
        }
    }
    return children;
}

void BM_BareGreedyWalk(benchmark::State& state) {
    const ExtractedTree& tree = extracted_tree();
    if (!tree.ok) {
        state.SkipWithError("the extracted tree could not be made");
        return;
    }
    const Bytes& data = tree.all_data;
    const std::vector<std::uint16_t> dictionary = fill_dictionary(data);
    const std::uint16_t* children = dictionary.data();
    auto child_of = [children](int code, std::uint8_t byte) {
        return children[static_cast<std::size_t>(code) << 8 | byte];
    };
    std::size_t codes = 0;
    for (auto _ : state) {
        codes = 0;
        if (state.range(0) == 1) {
            std::size_t pos = 0;
            while (pos < data.size()) {
                int code = data[pos++];
                while (pos < data.size() && child_of(code, data[pos]) != 0) {
                    code = child_of(code, data[pos++]);
                }
                ++codes;
            }
        } else {
            std::size_t a = 0, b = data.size() / 2;
            int code_a = data[a++], code_b = data[b++];
            while (a < data.size() / 2 && b < data.size()) {
                int longer_a = child_of(code_a, data[a]);
                int longer_b = child_of(code_b, data[b]);
                codes += (longer_a == 0) + (longer_b == 0);
                code_a = longer_a != 0 ? longer_a : data[a];
                code_b = longer_b != 0 ? longer_b : data[b];
                ++a;
                ++b;
            }
        }
        benchmark::DoNotOptimize(codes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["codes"] = static_cast<double>(codes);
}

void compress_resource(benchmark::State& state, const Bytes& data) {
    std::size_t size = 0;
    for (auto _ : state) {
        Bytes compressed = agidata::lzw_compress(data);
        size = compressed.size();
        benchmark::DoNotOptimize(compressed.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
    state.counters["ratio"] = static_cast<double>(size) / data.size();
}

void BM_LzwCompress_TextLike(benchmark::State& state) {
    compress_resource(state, testsupport::text_like_bytes(65535, 1));
}
void BM_LzwCompress_Random(benchmark::State& state) {
    compress_resource(state, testsupport::random_bytes(65535, 1));
}

}  // namespace

BENCHMARK(BM_LzwCompressExtractedTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VolbuildV3ExtractedTree)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NcompressSameBytesAsOneFile)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGreedyWalk)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzwCompress_TextLike);
BENCHMARK(BM_LzwCompress_Random);
