// agipng on 100 generated pictures of 1 to 8 KB and 100 generated views (bench/agipng/
// generated_art.h), side by side in one run:
// - `agipng --cels` writing the 100 views' cel folders beside `agipng import` writing the views
//   back from them, each a whole process;
// - drawing one picture (both screens) beside zlib deflating that picture's finished 320x168
//   PNG rows, at each deflate level with no row filter;
// - the PNG files' total beside what `optipng -o2` makes of the same files, at each level;
// - a whole `agipng --priority` process over the 100 pictures, writing new files and replacing
//   older ones, beside zlib alone deflating their 200 images' rows at the chosen settings and
//   and beside zlib alone writing its results to 200 files the same way.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "agidata/ega_colours.h"
#include "agidata/picture_draw.h"
#include "agidata/view.h"
#include "agidata/view_sheet.h"
#include "agidata/view_write.h"
#include "bench/agipng/generated_art.h"
#include "bench/extractor/process.h"
#include "platform/write_replacing.h"
#include "png/png_writer.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kOptipng = OPTIPNG_PATH;
constexpr int kPictures = 100;
constexpr int kViews = 100;
// The program's settings: png::DeflateSettings{} (level 7, no row filter).
constexpr int kChosenLevel = png::DeflateSettings{}.level;

struct Art {
    std::vector<Bytes> pictures;
    std::vector<Bytes> views;
    // The packed rows of each picture's two finished 320x168 images (visual, priority).
    std::vector<Bytes> picture_rows;
};

const Art& art() {
    static const Art made = [] {
        Art a;
        auto screens = std::make_unique<agidata::PictureScreens>();
        agidata::PictureWorkspace workspace;
        for (int i = 0; i < kPictures; ++i) {
            // 1 KB to 8 KB, evenly.
            const std::size_t size =
                1024 + static_cast<std::size_t>(i) * 7 * 1024 / (kPictures - 1);
            a.pictures.push_back(bench::generated_picture(static_cast<std::uint32_t>(i), size));
            agidata::draw_picture(a.pictures.back(), *screens, workspace);
            for (const auto* screen : {&screens->visual, &screens->priority}) {
                Bytes& rows = a.picture_rows.emplace_back();
                png::pack_rows({agidata::kPictureWidth, agidata::kPictureHeight, *screen, 2, 1}, 4,
                               rows);
            }
        }
        for (int i = 0; i < kViews; ++i) {
            a.views.push_back(bench::generated_view(static_cast<std::uint32_t>(1000 + i)));
        }
        return a;
    }();
    return made;
}

void BM_DrawPicture(benchmark::State& state) {
    const Art& a = art();
    auto screens = std::make_unique<agidata::PictureScreens>();
    agidata::PictureWorkspace workspace;
    std::size_t i = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const Bytes& picture = a.pictures[i++ % a.pictures.size()];
        agidata::draw_picture(picture, *screens, workspace);
        benchmark::DoNotOptimize(screens->visual.data());
        bytes += picture.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.SetLabel("one picture, both screens");
}
BENCHMARK(BM_DrawPicture);

// zlib alone: deflate with the program's settings but the level given, one image's rows at a
// time, into a buffer large enough for any of the pictures' images.
struct Deflater {
    z_stream z{};
    Bytes out;

    explicit Deflater(int level) {
        deflateInit2(&z, level, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY);
        out.resize(deflateBound(&z, static_cast<uLong>(art().picture_rows[0].size())) + 64);
    }
    ~Deflater() { deflateEnd(&z); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    std::span<const std::uint8_t> deflate_rows(const Bytes& rows) {
        deflateReset(&z);
        z.next_in = const_cast<Bytes::value_type*>(rows.data());
        z.avail_in = static_cast<uInt>(rows.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        return std::span(out).first(out.size() - z.avail_out);
    }
};

// zlib alone: deflating the finished rows of one picture's visual image, as the PNG holds
// them, at the level given.
void BM_DeflateRows(benchmark::State& state) {
    const Art& a = art();
    const int level = static_cast<int>(state.range(0));
    Deflater deflater(level);
    std::size_t i = 0;
    std::size_t total = 0;
    std::size_t images = 0;
    for (auto _ : state) {
        total += deflater.deflate_rows(a.picture_rows[2 * (i++ % kPictures)]).size();
        ++images;
    }
    state.counters["deflated_bytes_per_image"] =
        static_cast<double>(total) / static_cast<double>(images);
    state.SetLabel("one 320x168 image, level " + std::to_string(level));
}
BENCHMARK(BM_DeflateRows)->DenseRange(1, 9);

std::size_t file_sizes(const fs::path& folder) {
    std::size_t total = 0;
    for (const auto& entry : fs::directory_iterator(folder)) total += entry.file_size();
    return total;
}

// The PNG files that agipng --priority writes for every picture and view, made in-process with
// the same calls but the deflate level given.
void write_pngs(const Art& a, int level, const fs::path& folder) {
    png::WorkspaceHandle workspace = png::make_workspace({level, 9, Z_DEFAULT_STRATEGY});
    std::vector<png::Rgb> colours;
    for (const auto& c : agidata::kEgaColours) colours.push_back({c[0], c[1], c[2]});
    colours.push_back({0, 0, 0});
    auto screens = std::make_unique<agidata::PictureScreens>();
    agidata::PictureWorkspace picture_workspace;
    fs::create_directories(folder);
    for (std::size_t i = 0; i < a.pictures.size(); ++i) {
        agidata::draw_picture(a.pictures[i], *screens, picture_workspace);
        const png::Palette palette{std::span(colours).first(16), -1};
        const std::string name = (folder / ("PIC." + std::to_string(i))).string();
        testsupport::write_file(
            name + ".png", png::write_png(*workspace, {160, 168, screens->visual, 2, 1}, palette));
        testsupport::write_file(
            name + ".priority.png",
            png::write_png(*workspace, {160, 168, screens->priority, 2, 1}, palette));
    }
    for (std::size_t i = 0; i < a.views.size(); ++i) {
        agidata::View view;
        agidata::ViewImage sheet;
        if (agidata::read_view(a.views[i], view).problem != agidata::ViewProblem::none ||
            !agidata::lay_out_sheet(view, {2, 1}, sheet)) {
            continue;
        }
        const png::Palette palette{std::span(colours).first(sheet.transparent < 16 ? 16 : 17),
                                   sheet.transparent};
        testsupport::write_file(
            folder / ("VIEW." + std::to_string(i) + ".png"),
            png::write_png(*workspace, {sheet.width, sheet.height, sheet.pixels, 1, 1}, palette));
    }
}

// The PNG files' total at the level given beside what `optipng -o2` makes of copies of them.
// At the program's level the in-process files are checked against the program's own.
void BM_PngTotalsBesideOptipng(benchmark::State& state) {
    const Art& a = art();
    const int level = static_cast<int>(state.range(0));
    testsupport::WorkDir dir;
    std::size_t ours = 0;
    std::size_t optimised = 0;
    for (auto _ : state) {
        fs::remove_all("png");
        fs::remove_all("opt");
        write_pngs(a, level, "png");
        fs::copy("png", "opt");
        std::vector<std::string> optipng = {kOptipng, "-quiet", "-o2"};
        for (const auto& entry : fs::directory_iterator("opt"))
            optipng.push_back(entry.path().string());
        if (bench::run_process(optipng) != 0) {
            state.SkipWithError("optipng failed (Debian package optipng)");
            return;
        }
        ours = file_sizes("png");
        optimised = file_sizes("opt");
    }
    if (level == kChosenLevel) {
        fs::create_directories("in");
        std::vector<std::string> args = {AGIPNG_PATH, "--priority", "-o", "program"};
        for (std::size_t i = 0; i < a.pictures.size(); ++i) {
            args.push_back("in/PIC." + std::to_string(i));
            testsupport::write_file(args.back(), a.pictures[i]);
        }
        for (std::size_t i = 0; i < a.views.size(); ++i) {
            args.push_back("in/VIEW." + std::to_string(i));
            testsupport::write_file(args.back(), a.views[i]);
        }
        if (bench::run_process(args) != 0 || file_sizes("program") != ours) {
            state.SkipWithError("agipng's own files differ from the ones made here");
        }
    }
    state.counters["agipng_bytes"] = static_cast<double>(ours);
    state.counters["optipng_o2_bytes"] = static_cast<double>(optimised);
    state.counters["ratio"] = static_cast<double>(ours) / static_cast<double>(optimised);
    state.SetLabel("100 pictures x 2 screens + 100 views, level " + std::to_string(level));
}
BENCHMARK(BM_PngTotalsBesideOptipng)
    ->Arg(6)
    ->Arg(7)
    ->Arg(9)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Between two runs that write the folder "png", untimed: what the run wrote is put on disk, as
// files are some seconds after they were written, and removed when the next run is to write
// into an empty folder.
void between_runs(benchmark::State& state, bool into_empty_folder) {
    state.PauseTiming();
    if (into_empty_folder) {
        fs::remove_all("png");
        fs::create_directories("png");
    }
    sync();
    state.ResumeTiming();
}

// The whole program: `agipng --priority` over the 100 pictures, as a process. With argument 0
// each run replaces the 200 PNG files of the run before it, which are on disk by then (a
// second run over a game); with argument 1 it writes them into an empty folder (a first run).
void BM_AgipngProcess100Pictures(benchmark::State& state) {
    const Art& a = art();
    const bool into_empty_folder = state.range(0) == 1;
    testsupport::WorkDir dir;
    fs::create_directories("pic");
    std::vector<std::string> args = {AGIPNG_PATH, "--priority", "-o", "png"};
    for (int i = 0; i < kPictures; ++i) {
        const std::string name = "pic/PIC." + std::to_string(i);
        testsupport::write_file(name, a.pictures[static_cast<std::size_t>(i)]);
        args.push_back(name);
    }
    // The processor time the processes took, user and system, apart from the wall time: on a
    // busy machine the wall time holds the waits for a processor.
    const double before = bench::children_cpu_seconds();
    for (auto _ : state) {
        if (bench::run_process(args) != 0) state.SkipWithError("agipng failed");
        between_runs(state, into_empty_folder);
    }
    state.counters["process_cpu_ms"] = benchmark::Counter(
        (bench::children_cpu_seconds() - before) * 1000, benchmark::Counter::kAvgIterations);
    state.SetLabel(into_empty_folder ? "200 new PNG files" : "200 PNG files replaced");
}
BENCHMARK(BM_AgipngProcess100Pictures)
    ->ArgName("into_empty_folder")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// zlib alone on the 200 images' rows at the program's settings, as BM_ZlibAlone200Images, each
// result written in-process to a file of its own as agipng writes (a temporary name, then a
// rename), into an empty folder or replacing the files of the run before, which are on disk by
// then. Beside BM_AgipngProcess100Pictures with the same argument it shows what the file system
// adds to any program that writes these files, apart from what agipng adds.
void BM_ZlibAloneWriting200Files(benchmark::State& state) {
    const Art& a = art();
    const bool into_empty_folder = state.range(0) == 1;
    testsupport::WorkDir dir;
    Deflater deflater(kChosenLevel);
    fs::create_directories("png");
    for (auto _ : state) {
        for (std::size_t i = 0; i < a.picture_rows.size(); ++i) {
            std::error_code error;
            if (!platform::write_replacing("png/" + std::to_string(i),
                                           deflater.deflate_rows(a.picture_rows[i]), error)) {
                state.SkipWithError("write failed");
            }
        }
        between_runs(state, into_empty_folder);
    }
    state.SetLabel(into_empty_folder ? "200 new files" : "200 files replaced");
}
BENCHMARK(BM_ZlibAloneWriting200Files)
    ->ArgName("into_empty_folder")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The 100 generated views as the view writer lays them out (the mirror loops sharing their
// source's cels, as real views do), so that an import gives each back byte for byte.
const std::vector<Bytes>& written_views() {
    static const std::vector<Bytes> views = [] {
        std::vector<Bytes> written;
        for (const Bytes& view : art().views) {
            agidata::ViewPlan plan;
            agidata::plan_view(view, plan);
            written.push_back(agidata::write_view(plan).bytes);
        }
        return written;
    }();
    return views;
}

// The artist's loop as whole processes, on the 100 generated views (4 loops of 6 cels, two of
// them mirrors): `agipng --cels` writing their folders of cel images and view.txt, and
// `agipng import` writing the 100 views back from those folders. Importing a view is to cost no
// more than 1.5 times writing its cels.
void BM_AgipngCelsProcess100Views(benchmark::State& state) {
    const std::vector<Bytes>& views = written_views();
    testsupport::WorkDir dir;
    fs::create_directories("view");
    std::vector<std::string> args = {AGIPNG_PATH, "--cels", "-o", "cels"};
    for (int i = 0; i < kViews; ++i) {
        const std::string name = "view/VIEW." + std::to_string(i);
        testsupport::write_file(name, views[static_cast<std::size_t>(i)]);
        args.push_back(name);
    }
    const double before = bench::children_cpu_seconds();
    for (auto _ : state) {
        if (bench::run_process(args) != 0) state.SkipWithError("agipng --cels failed");
        state.PauseTiming();
        fs::remove_all("cels");
        sync();
        state.ResumeTiming();
    }
    state.counters["process_cpu_ms"] = benchmark::Counter(
        (bench::children_cpu_seconds() - before) * 1000, benchmark::Counter::kAvgIterations);
    state.SetLabel("100 views into new folders");
}
BENCHMARK(BM_AgipngCelsProcess100Views)->Unit(benchmark::kMillisecond);

void BM_AgipngImportProcess100Views(benchmark::State& state) {
    const std::vector<Bytes>& views = written_views();
    testsupport::WorkDir dir;
    fs::create_directories("view");
    std::vector<std::string> cels = {AGIPNG_PATH, "--cels", "-o", "cels"};
    std::vector<std::string> args = {AGIPNG_PATH, "import"};
    for (int i = 0; i < kViews; ++i) {
        const std::string name = "VIEW." + std::to_string(i);
        testsupport::write_file("view/" + name, views[static_cast<std::size_t>(i)]);
        cels.push_back("view/" + name);
        args.push_back("cels/" + name);
    }
    if (bench::run_process(cels) != 0) {
        state.SkipWithError("agipng --cels failed");
        return;
    }
    sync();
    const double before = bench::children_cpu_seconds();
    for (auto _ : state) {
        if (bench::run_process(args) != 0) state.SkipWithError("agipng import failed");
        state.PauseTiming();
        sync();
        state.ResumeTiming();
    }
    for (int i = 0; i < kViews; ++i) {
        if (testsupport::read_file("view/VIEW." + std::to_string(i)) !=
            views[static_cast<std::size_t>(i)]) {
            state.SkipWithError("a view did not come back byte for byte");
        }
    }
    state.counters["process_cpu_ms"] = benchmark::Counter(
        (bench::children_cpu_seconds() - before) * 1000, benchmark::Counter::kAvgIterations);
    state.SetLabel("100 views replaced");
}
BENCHMARK(BM_AgipngImportProcess100Views)->Unit(benchmark::kMillisecond);

// zlib alone on the same 200 images' rows at the program's settings.
void BM_ZlibAlone200Images(benchmark::State& state) {
    const Art& a = art();
    Deflater deflater(kChosenLevel);
    for (auto _ : state) {
        for (const Bytes& rows : a.picture_rows) {
            benchmark::DoNotOptimize(deflater.deflate_rows(rows).data());
        }
    }
    state.SetLabel("200 images, level " + std::to_string(kChosenLevel));
}
BENCHMARK(BM_ZlibAlone200Images)->Unit(benchmark::kMillisecond);

}  // namespace
