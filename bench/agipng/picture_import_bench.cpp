// Pictures back from images, on 100 generated pictures of 1 to 8 KB drawn as artists draw them
// (bench/agipng/generated_art.h), side by side in one run, each a whole process:
// - `agipng --native --priority` drawing the 100 pictures' two screens;
// - `agipng import --redraw` writing the 100 pictures anew from those images;
// - `agipng import` adding to the pictures there, with the images unchanged (each file given
//   back byte for byte) and with a filled 33x23 rectangle painted over each visual image.
// And the sizes of the pictures written anew against the generated ones and the sample games'
// (each counted up to and including its end mark), in-process: median and worst ratio, how many
// are smaller, both totals.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "agidata/ega_colours.h"
#include "agidata/picture_encode.h"
#include "bench/agipng/generated_art.h"
#include "bench/extractor/process.h"
#include "png/png_writer.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int kPictures = 100;

const std::vector<Bytes>& pictures() {
    static const std::vector<Bytes> made = [] {
        std::vector<Bytes> all;
        for (int i = 0; i < kPictures; ++i) {
            const std::size_t size =
                1024 + static_cast<std::size_t>(i) * 7 * 1024 / (kPictures - 1);
            all.push_back(bench::generated_picture(static_cast<std::uint32_t>(i), size));
        }
        return all;
    }();
    return made;
}

// The folder pic/ with the 100 pictures, and the arguments that draw them into png/.
std::vector<std::string> lay_out_pictures() {
    fs::create_directories("pic");
    std::vector<std::string> draw = {AGIPNG_PATH, "--native", "--priority", "-o", "png"};
    for (int i = 0; i < kPictures; ++i) {
        const std::string name = "pic/PIC." + std::to_string(i);
        testsupport::write_file(name, pictures()[static_cast<std::size_t>(i)]);
        draw.push_back(name);
    }
    return draw;
}

std::vector<std::string> import_args(bool redraw) {
    std::vector<std::string> args = {AGIPNG_PATH, "import"};
    if (redraw) args.push_back("--redraw");
    for (int i = 0; i < kPictures; ++i) args.push_back("png/PIC." + std::to_string(i) + ".png");
    return args;
}

// A filled 33x23 rectangle of colour 4 painted over each visual image, as an editor saves it.
void paint_rectangles() {
    std::vector<png::Rgb> colours;
    for (const auto& c : agidata::kEgaColours) colours.push_back({c[0], c[1], c[2]});
    png::WorkspaceHandle workspace = png::make_workspace(png::DeflateSettings{});
    auto screens = std::make_unique<agidata::PictureScreens>();
    agidata::PictureWorkspace picture_workspace;
    for (int i = 0; i < kPictures; ++i) {
        agidata::draw_picture(pictures()[static_cast<std::size_t>(i)], *screens, picture_workspace);
        for (int y = 60; y < 83; ++y) {
            for (int x = 50; x < 83; ++x)
                screens->visual[static_cast<std::size_t>(y * 160 + x)] = 4;
        }
        testsupport::write_file(
            "png/PIC." + std::to_string(i) + ".png",
            png::write_png(*workspace, {160, 168, screens->visual, 1, 1}, {colours, -1}));
    }
}

enum Run { kDraw, kRedraw, kEditUnchanged, kEditRectangle };

void BM_PicturesProcess(benchmark::State& state) {
    const Run run = static_cast<Run>(state.range(0));
    testsupport::WorkDir dir;
    const std::vector<std::string> draw = lay_out_pictures();
    if (bench::run_process(draw) != 0) {
        state.SkipWithError("agipng failed");
        return;
    }
    if (run == kEditRectangle) paint_rectangles();
    const std::vector<std::string> args = run == kDraw     ? draw
                                          : run == kRedraw ? import_args(true)
                                                           : import_args(false);
    const double before = bench::children_cpu_seconds();
    for (auto _ : state) {
        if (run == kEditRectangle) {
            state.PauseTiming();
            for (int i = 0; i < kPictures; ++i) {
                testsupport::write_file("pic/PIC." + std::to_string(i),
                                        pictures()[static_cast<std::size_t>(i)]);
            }
            state.ResumeTiming();
        }
        if (bench::run_process(args) != 0) state.SkipWithError("agipng failed");
    }
    state.counters["process_cpu_ms"] = benchmark::Counter(
        (bench::children_cpu_seconds() - before) * 1000, benchmark::Counter::kAvgIterations);
    if (run == kEditUnchanged) {
        for (int i = 0; i < kPictures; ++i) {
            if (testsupport::read_file("pic/PIC." + std::to_string(i)) !=
                pictures()[static_cast<std::size_t>(i)]) {
                state.SkipWithError("an unchanged picture did not come back byte for byte");
            }
        }
    }
    static const char* const kLabels[] = {
        "agipng --native --priority, 100 pictures", "agipng import --redraw, 100 pictures",
        "agipng import, 100 unchanged pictures", "agipng import, 100 pictures + 33x23 rectangle"};
    state.SetLabel(kLabels[run]);
}
BENCHMARK(BM_PicturesProcess)
    ->ArgName("run")
    ->Arg(kDraw)
    ->Arg(kRedraw)
    ->Arg(kEditUnchanged)
    ->Arg(kEditRectangle)
    ->Unit(benchmark::kMillisecond);

// Sizes from scratch against the originals: the 100 generated pictures, then the sample games'.
void BM_RedrawSizes(benchmark::State& state) {
    std::vector<Bytes> all = pictures();
    for (const char* name : {"v2/expected/pic/PIC.0", "v2/expected/pic/PIC.1",
                             "v3/expected/pic/PIC.0", "v3/expected/pic/PIC.2"}) {
        all.push_back(testsupport::read_file(fs::path(EXAMPLES_DIR) / name));
    }
    auto screens = std::make_unique<agidata::PictureScreens>();
    agidata::PictureWorkspace workspace;
    std::vector<double> ratios;
    std::size_t original_total = 0;
    std::size_t new_total = 0;
    int smaller = 0;
    for (auto _ : state) {
        ratios.clear();
        original_total = new_total = 0;
        smaller = 0;
        for (const Bytes& picture : all) {
            const agidata::PictureEnd end =
                agidata::draw_picture_to_end(picture, *screens, workspace);
            const std::size_t original = std::min(picture.size(), end.end + 1);
            const agidata::PictureEncoding encoding = agidata::encode_picture(*screens, workspace);
            if (!encoding.exact) state.SkipWithError("a picture did not draw back exactly");
            ratios.push_back(static_cast<double>(encoding.bytes.size()) /
                             static_cast<double>(original));
            original_total += original;
            new_total += encoding.bytes.size();
            smaller += encoding.bytes.size() < original;
        }
    }
    std::vector<double> generated(ratios.begin(), ratios.begin() + kPictures);
    std::sort(generated.begin(), generated.end());
    state.counters["median_ratio"] = generated[generated.size() / 2];
    state.counters["worst_ratio"] = generated.back();
    state.counters["smaller"] = smaller;
    state.counters["new_bytes"] = static_cast<double>(new_total);
    state.counters["original_bytes"] = static_cast<double>(original_total);
    for (std::size_t i = kPictures; i < ratios.size(); ++i) {
        state.counters["sample_" + std::to_string(i - kPictures) + "_ratio"] = ratios[i];
    }
    state.SetLabel("100 generated pictures (median, worst), then the 4 sample games' pictures");
}
BENCHMARK(BM_RedrawSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
