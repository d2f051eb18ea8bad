/*
 * Runs agipng: answers the standard questions, passes `import` on, or else draws each FILE as PNG
 * images. One Run is handed through all the drawing functions and carries the options, the reused
 * screens and workspaces, the code page and the exit status. A FILE is loaded, decoded, laid out
 * and written before the next one starts. A failure prints its message and sets the status to 1,
 * and the remaining FILEs are still handled. run_agipng must create the screens and the PNG
 * workspace before any drawing function is called.
 */
#include "agipng/run.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "agidata/ega_colours.h"
#include "agidata/view.h"
#include "agidata/whole_file.h"
#include "agipng/messages.h"
#include "agitools/standard_questions.h"
#include "platform/files.h"
#include "platform/write_replacing.h"

namespace agipng {

namespace {

// The EGA colours, and a 17th entry for the transparent index of views that need one past them.
constexpr std::array<png::Rgb, 17> palette_colours() {
    // The loop fills 0-15 only; entry 16 keeps its initial value, as it stands for the transparent
    // index.
    std::array<png::Rgb, 17> colours{};
    for (std::size_t i = 0; i < 16; ++i) {
        colours[i] = {agidata::kEgaColours[i][0], agidata::kEgaColours[i][1],
                      agidata::kEgaColours[i][2]};
    }
    return colours;
}
// Palettes hold spans into this array, so it has to outlive them; at namespace scope it does.
constexpr std::array<png::Rgb, 17> kPaletteColours = palette_colours();

// A picture has no transparent pixels, hence -1 in place of an index.
png::Palette picture_palette() {
    return {std::span(kPaletteColours).first(16), -1};
}

// A transparent index below 16 is one of the ordinary entries, so 16 colours are enough; index 16
// needs the 17th.
png::Palette view_palette(std::uint8_t transparent) {
    return {std::span(kPaletteColours).first(transparent < 16 ? 16 : 17), transparent};
}

}  // namespace

// Both separators count, whichever comes last. A path that ends in one gives an empty name.
std::string file_name_of(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The input's folder is dropped and the suffix follows the whole name: game/VIEW.3 with
// ".loop-0.png" becomes VIEW.3.loop-0.png, in the output folder or else the current one.
std::string output_path(const Run& run, const std::string& input, const std::string& suffix) {
    const std::string name = file_name_of(input) + suffix;
    if (run.options.output_dir.empty()) return name;
    return (std::filesystem::path(run.options.output_dir) / name).string();
}

namespace {

// A failed write does not stop the run; it only shows in the exit status.
void write_output(Run& run, const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    if (!platform::write_replacing(path, bytes, error)) {
        std::fprintf(stderr, kWriteFailed, path.c_str(), error.message().c_str());
        run.status = 1;
    }
}

// On failure the message is printed and the status set here, so callers just return. `bytes` is
// changed only on success.
bool load(Run& run, const std::string& path, std::vector<std::uint8_t>& bytes) {
    agidata::LoadedFile file = agidata::load_whole_file(path);
    if (file.status != agidata::LoadStatus::Ok) {
        agidata::report_error(path, file.error);
        run.status = 1;
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
}

}  // namespace

const char* problem_text(agidata::ViewProblem problem) {
    using agidata::ViewProblem;
    // There is no default case, so a compiler that checks enum switches can point out a problem
    // added without a text.
    switch (problem) {
        case ViewProblem::header_cut_short:
            return kHeaderCutShort;
        case ViewProblem::agi256:
            return kAgi256;
        case ViewProblem::no_loops:
            return kNoLoops;
        case ViewProblem::loop_outside:
            return kLoopOutside;
        case ViewProblem::no_cels:
            return kNoCels;
        case ViewProblem::cel_outside:
            return kCelOutside;
        case ViewProblem::empty_cel:
            return kEmptyCel;
        case ViewProblem::run_past_width:
            return kRunPastWidth;
        case ViewProblem::rows_cut_short:
            return kRowsCutShort;
        case ViewProblem::too_large:
            return kTooManyPixels;
        case ViewProblem::none:
            break;
    }
    return "";
}

// Negative numbers mean that the problem belongs to no single cel or loop. Loop 2 with cel -1
// prints "loop 2: " before the text, counted from 0; a cel needs its loop given too.
void report_view(Run& run, const std::string& path, int loop, int cel, const char* what) {
    char where[64];
    if (cel >= 0) {
        std::snprintf(where, sizeof where, kInCel, loop, cel);
    } else if (loop >= 0) {
        std::snprintf(where, sizeof where, kInLoop, loop);
    } else {
        std::snprintf(where, sizeof where, "%s", kInView);
    }
    std::fprintf(stderr, kViewNotDrawn, path.c_str(), where, what);
    run.status = 1;
}

// Loads the code page at the first call and keeps the outcome in `run`. The separate tried flag
// makes a failure stick as well, so its message appears once and not for every view. The pointer
// leads into `run` and is good only while that lives.
const platform::CodePage* description_code_page(Run& run) {
    if (!run.code_page_tried) {
        run.code_page_tried = true;
        run.code_page = platform::load_code_page(run.options.code_page);
        if (!run.code_page) std::fprintf(stderr, kNoCodePage, run.options.code_page);
    }
    return run.code_page ? &*run.code_page : nullptr;
}

namespace {

std::vector<png::Text> description_texts(Run& run, const agidata::View& view) {
    // Returns before the code page is asked for, so views without a description never cause its
    // message.
    if (view.description.empty()) return {};
    const platform::CodePage* page = description_code_page(run);
    if (page == nullptr) return {};
    return {{"Description", platform::code_page_to_utf8(*page, view.description)}};
}

// Scale 1x1, because the layout functions were already given the scale; passing it again would
// enlarge the image twice. Pictures instead leave the scaling to the PNG writer.
png::IndexedImage indexed(const agidata::ViewImage& image) {
    return {image.width, image.height, image.pixels, 1, 1};
}

}  // namespace

// Only the last part of the path is judged, in any letter case. from_name as the result means that
// the name did not tell.
FileKind kind_from_name(const std::string& path) {
    std::string name = file_name_of(path);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The number after the dot, as Gravick writes it: PIC.0.png is not a picture.
    auto numbered = [&](std::string_view prefix) {
        // The length test asks for at least one digit: all_of is true for an empty range, so
        // "PIC." alone would pass without it.
        return name.size() > prefix.size() && name.starts_with(prefix) &&
               std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    if (numbered("PIC.")) return FileKind::picture;
    if (numbered("VIEW.")) return FileKind::view;
    return FileKind::from_name;
}

// Draws into the screens shared by the run, so each picture replaces the one before and both
// images must be written before the next FILE.
void draw_picture_file(Run& run, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!load(run, path, bytes)) return;
    agidata::draw_picture(bytes, *run.screens, run.picture_workspace);
    const agidata::PixelScale scale = run.options.scale;
    png::IndexedImage image{agidata::kPictureWidth, agidata::kPictureHeight, run.screens->visual,
                            scale.across, scale.down};
    write_output(run, output_path(run, path, ".png"),
                 png::write_png(*run.png_workspace, image, picture_palette()));
    if (run.options.priority) {
        // The same image settings with the other screen: priority values are shown as the EGA
        // colours of the same index.
        image.pixels = run.screens->priority;
        write_output(run, output_path(run, path, ".priority.png"),
                     png::write_png(*run.png_workspace, image, picture_palette()));
    }
}

namespace {

void draw_sheet(Run& run, const std::string& path, const agidata::View& view,
                std::span<const png::Text> texts) {
    agidata::ViewImage sheet;
    if (!agidata::lay_out_sheet(view, run.options.scale, sheet)) {
        report_view(run, path, -1, -1, kImageTooLarge);
        return;
    }
    write_output(
        run, output_path(run, path, ".png"),
        png::write_png(*run.png_workspace, indexed(sheet), view_palette(sheet.transparent), texts));
}

}  // namespace

// A view with any reading problem gives no output at all. Otherwise --cels replaces the sheet by a
// folder, and --animate adds its images to whichever of the two was made.
void draw_view_file(Run& run, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!load(run, path, bytes)) return;
    agidata::View view;
    const agidata::ViewReading reading = agidata::read_view(bytes, view);
    if (reading.problem != agidata::ViewProblem::none) {
        report_view(run, path, reading.loop, reading.cel, problem_text(reading.problem));
        return;
    }
    if (run.options.cels) write_view_cels(run, path, bytes);
    // With --cels alone no PNG is drawn below, so the texts are not made and the code page is not
    // loaded on their account.
    const std::vector<png::Text> texts = run.options.cels && !run.options.animate
                                             ? std::vector<png::Text>{}
                                             : description_texts(run, view);
    if (!run.options.cels) draw_sheet(run, path, view, texts);
    if (!run.options.animate) return;

    std::vector<agidata::ViewImage> frames;
    std::vector<png::IndexedImage> images;
    for (std::size_t l = 0; l < view.loops.size(); ++l) {
        const int loop = static_cast<int>(l);
        // A loop too large to draw is reported and skipped; the view's other loops are still
        // written.
        if (!agidata::lay_out_frames(view.loops[l], run.options.scale, frames)) {
            report_view(run, path, loop, -1, kImageTooLarge);
            continue;
        }
        // The vector is reused from loop to loop and would otherwise carry the previous loop's
        // frames into this animation.
        images.clear();
        for (const agidata::ViewImage& frame : frames) images.push_back(indexed(frame));
        write_output(
            run, output_path(run, path, ".loop-" + std::to_string(loop) + ".png"),
            png::write_apng(*run.png_workspace, images, view_palette(frames.front().transparent),
                            run.options.delay_ms, texts));
    }
}

// The order matters: standard questions are answered even before `import`, and `import` is a
// command only as the first argument. Anywhere later it is read as a FILE.
int run_agipng(const std::vector<std::string>& args) {
    if (std::optional<int> status = agitools::answer_standard_question(args, "agipng", kUsage)) {
        std::fflush(stdout);
        return *status;
    }
    if (!args.empty() && args[0] == "import") {
        return run_import(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    Run run;
    switch (parse_options(args, run.options)) {
        case ParseResult::usage_error:
            // Follows the message parse_options printed, if there was one.
            std::fputs(kUsage, stderr);
            return 1;
        case ParseResult::run:
            break;
    }
    const std::string& dir = run.options.output_dir;
    if (!dir.empty() && !platform::name_exists(dir)) platform::make_folder(dir);
    // Made only once the options are accepted; the drawing functions dereference both without a
    // check.
    run.screens = std::make_unique<agidata::PictureScreens>();
    run.png_workspace = png::make_workspace(png::DeflateSettings{});

    for (const InputFile& file : run.options.files) {
        // --picture or --view wins over the name. from_name can come back from kind_from_name, and
        // then the last case reports the FILE.
        FileKind kind = file.kind == FileKind::from_name ? kind_from_name(file.path) : file.kind;
        switch (kind) {
            case FileKind::picture:
                draw_picture_file(run, file.path);
                break;
            case FileKind::view:
                draw_view_file(run, file.path);
                break;
            case FileKind::from_name:
                std::fprintf(stderr, kUnknownKind, file.path.c_str());
                run.status = 1;
                break;
        }
    }
    // One FILE that failed is enough for status 1, even when all the others were drawn.
    return run.status;
}

}  // namespace agipng
