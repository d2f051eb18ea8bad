// agipng import: folders of cel images and view.txt, as --cels writes them, back into views.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>

#include "agidata/ega_colours.h"
#include "agidata/path_case.h"
#include "agidata/resource_files.h"
#include "agidata/view_write.h"
#include "agidata/whole_file.h"
#include "agipng/import.h"
#include "agipng/messages.h"
#include "agipng/run.h"
#include "agipng/view_text.h"
#include "agitools/code_page_name.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "platform/replace_files.h"
#include "png/png_reader.h"

namespace agipng {

namespace {

// Largest width and height accepted for a cel image. The cel_size text in write_problem_text names
// the same bound.
constexpr int kLargestSide = 255;

// Settings of one import run, plus the code page, which is kept here so that several folders with
// descriptions share one load.
struct ImportRun {
    // While this is empty, each view folder's own name decides which file is written.
    std::string output;  // -o FILE
    bool redraw = false;
    unsigned code_page = 437;
    // Stays empty until a folder with a description needs it. A failed load leaves it empty, so
    // the next such folder tries again.
    std::optional<platform::CodePage> page;
    // May also hold picture image names. run_import later replaces the list with one free of
    // repeats.
    std::vector<std::string> folders;
};

void fail(const std::string& where, const std::string& what) {
    import_fail(where, what);
}

// Reads one cel's image into `cel` (its pixels; 16 marks a transparent one).
bool read_cel(const std::string& path, agidata::PixelScale scale, agidata::ViewCel& cel) {
    // Leaves cel.transparent unset and may leave 16s among the pixels, so choose_transparent has
    // to run on the cel before it goes into a plan.
    BlockImage image;
    if (!read_block_image(path, scale, kLargestSide, kLargestSide, true, image)) return false;
    cel.width = image.width;
    cel.height = image.height;
    cel.pixels = std::move(image.pixels);
    return true;
}

// Gives the cel a transparent colour that none of its pixels shows: `wanted` where it can.
bool choose_transparent(const std::string& path, std::optional<std::uint8_t> wanted,
                        agidata::ViewCel& cel) {
    // The 17th slot takes the mark 16 of transparent pixels, so they don't count as showing a
    // colour. Pixels must be at most 16, or this would index past the array.
    std::array<bool, 17> used{};
    for (std::uint8_t pixel : cel.pixels) used[pixel] = true;
    int colour = -1;
    // When a pixel already shows the wanted colour, the lowest free one is taken. With wanted 3
    // and pixels of 0, 1 and 3, the result is 2.
    if (wanted && !used[*wanted]) {
        colour = *wanted;
    } else {
        for (int c = 0; c < 16 && colour < 0; ++c) {
            if (!used[static_cast<std::size_t>(c)]) colour = c;
        }
    }
    // The cel stores a transparent colour whether or not it has transparent pixels, so a cel
    // showing all 16 colours is refused even when it is fully opaque.
    if (colour < 0) {
        fail(path, "the cel shows all 16 colours, so none is left to mark its transparent pixels");
        return false;
    }
    cel.transparent = static_cast<std::uint8_t>(colour);
    // Done only after the choice: the colour is known to be unused, so no opaque pixel turns
    // transparent by sharing it.
    for (std::uint8_t& pixel : cel.pixels) {
        if (pixel == 16) pixel = cel.transparent;
    }
    return true;
}

const char* write_problem_text(agidata::ViewWriteProblem problem) {
    using agidata::ViewWriteProblem;
    switch (problem) {
        case ViewWriteProblem::no_loops:
            return "the folder holds no cel images (loop-L-cel-C.png)";
        case ViewWriteProblem::too_many_loops:
            return "more than 255 loops";
        case ViewWriteProblem::no_cels:
            return "the loop has no cels";
        case ViewWriteProblem::too_many_cels:
            return "more than 255 cels";
        case ViewWriteProblem::cel_size:
            return "the cel's width or height is 0 or over 255";
        case ViewWriteProblem::bad_colour:
            return "a colour above 15";
        case ViewWriteProblem::mirror_missing:
            return "view.txt: the loop mirrors a loop that the view does not have";
        case ViewWriteProblem::mirror_of_itself:
            return "view.txt: the loop mirrors itself";
        case ViewWriteProblem::mirror_of_mirror:
            return "view.txt: the loop mirrors a loop that is itself a mirror";
        case ViewWriteProblem::description_has_00:
            return "view.txt: the description holds a \\x00";
        case ViewWriteProblem::too_large:
            return "the view would be over 65,535 bytes";
        case ViewWriteProblem::none:
            break;
    }
    return "";
}

// Without this, "art/VIEW.12/" would give base_name an empty last part. The size test keeps a lone
// "/" from becoming an empty path.
std::string strip_slashes(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The cel images of the folder, by loop and cel; false after a message.
bool list_cels(const std::string& folder, std::map<std::pair<int, int>, std::string>& cels) {
    const std::optional<std::vector<std::string>> names = platform::readable_folder_entries(folder);
    if (!names) {
        // errno is read straight after the failed listing, before another call can change it.
        agidata::report_error(folder, errno);
        return false;
    }
    for (const std::string& name : *names) {
        const CelFileName parsed = parse_cel_file_name(name);
        // A name that looks like a cel's but cannot be read as one stops the import, so a mistyped
        // image is not silently left out of the view. Names of other kinds are skipped below.
        if (parsed.kind == CelFileName::Kind::malformed) {
            fail(folder + "/" + name, "not a cel's name (loop-L-cel-C.png, L and C numbers)");
            return false;
        }
        if (parsed.kind != CelFileName::Kind::cel) continue;
        if (parsed.loop > 254) {
            fail(folder + "/" + name, "more than 255 loops (loops are numbered 0 to 254)");
            return false;
        }
        if (parsed.cel > 254) {
            fail(folder + "/" + name, "more than 255 cels in a loop (numbered 0 to 254)");
            return false;
        }
        // The key is the pair of parsed numbers, not the spelling, so two different names for one
        // cel collide here. The map's order, by loop and then cel, is what import_folder relies on
        // to find the last loop and the first cel of each.
        if (!cels.emplace(std::pair(parsed.loop, parsed.cel), name).second) {
            fail(folder + "/" + name, "a second image of the same cel");
            return false;
        }
    }
    return true;
}

// Where a view that view.txt leaves unsaid takes its header and style from: the view it
// replaces, when that is there and readable.
void fill_from_old_view(const std::string& target, ViewText& text) {
    // With both values given there is nothing to take over, so the old file is not even opened.
    if (text.header && text.style) return;
    const agidata::LoadedFile old = agidata::load_whole_file(target);
    // A missing or unreadable old view is no error: the fields stay empty and import_folder uses
    // its defaults.
    if (old.status != agidata::LoadStatus::Ok) return;
    agidata::ViewPlan plan;
    if (agidata::plan_view(old.bytes, plan).reading.problem != agidata::ViewProblem::none) return;
    // Each field is filled on its own, so view.txt may give the style while the header comes from
    // the old view.
    if (!text.header) text.header = plan.header;
    if (!text.style) text.style = plan.style;
}

// Builds the new view's bytes in memory and writes no file; run_import does that once all inputs
// have succeeded. The target is settled first because the header and style may be read from the
// view already there.
bool import_folder(ImportRun& run, const std::string& given, ImportedFile& imported) {
    const std::string folder = strip_slashes(given);
    if (run.output.empty()) {
        // The folder needs a view number in its name only when no output file was given.
        const std::optional<unsigned> number =
            agidata::resource_number(base_name(folder), agidata::ResourceKind::View);
        if (!number || *number > agidata::kLargestResourceNumber) {
            fail(folder, kNoViewNumber);
            return false;
        }
        // The path is relative to the current folder, not to the imported one: "art/VIEW.12" leads
        // to view/VIEW.12.
        imported.target = agidata::resolve_path_case("view/VIEW." + std::to_string(*number));
    } else {
        imported.target = run.output;
    }

    const std::string text_path = folder + "/view.txt";
    const agidata::LoadedFile text_file = agidata::load_whole_file(text_path);
    if (text_file.status != agidata::LoadStatus::Ok) {
        agidata::report_error(text_path, text_file.error);
        return false;
    }
    ViewTextRead read = read_view_text(
        {reinterpret_cast<const char*>(text_file.bytes.data()), text_file.bytes.size()});
    if (!read.error.empty()) {
        std::fprintf(stderr, kViewTextError, text_path.c_str(), read.line, read.error.c_str());
        return false;
    }
    // A reference, so that what fill_from_old_view adds below lands in the same object.
    ViewText& text = read.view;

    std::map<std::pair<int, int>, std::string> cel_files;
    if (!list_cels(folder, cel_files)) return false;
    // The loops are those with images and those view.txt makes mirrors; a line for a loop past
    // them is of a loop whose images were removed.
    std::size_t loop_count =
        cel_files.empty() ? 0 : static_cast<std::size_t>(cel_files.rbegin()->first.first) + 1;
    // With images for loops 0 and 1, a line making loop 2 a mirror and a plain line for loop 3,
    // the count becomes 3 and the last line is ignored. If loop 4 were a mirror too, the count
    // would be 5 and loop 3 would fail below for having no images.
    for (std::size_t l = loop_count; l < text.loops.size(); ++l) {
        if (text.loops[l] && text.loops[l]->mirror_of >= 0) loop_count = l + 1;
    }

    agidata::ViewPlan plan;
    plan.loops.resize(loop_count);
    for (std::size_t l = 0; l < loop_count; ++l) {
        // Null when view.txt says nothing about this loop, which is allowed for a loop that has
        // images.
        const LoopText* loop_text =
            l < text.loops.size() && text.loops[l] ? &*text.loops[l] : nullptr;
        const bool mirror = loop_text && loop_text->mirror_of >= 0;
        // Finds the loop's lowest cel even when cel 0 is missing, so such a loop is reported
        // further down as having a gap and not as having no images.
        const auto first = cel_files.lower_bound({static_cast<int>(l), 0});
        const bool has_images =
            first != cel_files.end() && first->first.first == static_cast<int>(l);
        const std::string loop_name = "loop " + std::to_string(l);
        if (mirror && has_images) {
            fail(folder, loop_name + " has images, and view.txt says it mirrors loop " +
                             std::to_string(loop_text->mirror_of) + "; remove one or the other");
            return false;
        }
        // Whether the mirrored loop exists and is not a mirror itself is left to write_view, whose
        // problems are reported at the end.
        if (mirror) {
            plan.loops[l].mirror_of = loop_text->mirror_of;
            continue;
        }
        if (!has_images) {
            fail(folder, loop_name + " has no images (" + cel_file_name(l, 0) +
                             ") and view.txt names no loop that it mirrors");
            return false;
        }
        // Declared outside the cel loop so that a cel without an entry in view.txt first tries the
        // colour the cel before it ended up with.
        std::optional<std::uint8_t> wanted;
        // Stops at the first missing number; the check after this loop tells a gap from the true
        // end.
        for (std::size_t c = 0;; ++c) {
            const auto found = cel_files.find({static_cast<int>(l), static_cast<int>(c)});
            if (found == cel_files.end()) break;
            const std::string path = folder + "/" + found->second;
            agidata::ViewCel cel;
            if (!read_cel(path, text.scale, cel)) return false;
            if (loop_text && c < loop_text->transparent.size()) wanted = loop_text->transparent[c];
            if (!choose_transparent(path, wanted, cel)) return false;
            // Keeps the colour really chosen, which differs from the listed one when the cel's
            // pixels show that one.
            wanted = cel.transparent;
            plan.loops[l].cels.push_back(std::move(cel));
        }
        // The number of cels read is also the first missing index. With cels 0, 1 and 3, reading
        // stops at two, and 3 is then refused because cel 2 is not there. Without this pass, cel 3
        // would be dropped without a word.
        const auto next = cel_files.lower_bound({static_cast<int>(l), 0});
        for (auto it = next; it != cel_files.end() && it->first.first == static_cast<int>(l);
             ++it) {
            if (static_cast<std::size_t>(it->first.second) >= plan.loops[l].cels.size()) {
                fail(folder + "/" + it->second,
                     "no " + cel_file_name(l, plan.loops[l].cels.size()) + " before it");
                return false;
            }
        }
    }

    // Has to come before the two lines below, so that the order of preference is view.txt, then
    // the view being replaced, then the fixed defaults.
    fill_from_old_view(imported.target, text);
    plan.header = text.header.value_or(std::array<std::uint8_t, 2>{1, 1});
    plan.style = text.style.value_or(agidata::ViewStyle::canonical);
    // Unlike the header and style, a description is not taken from the old view: without one in
    // view.txt the new view has none.
    if (text.description) {
        if (!run.page) run.page = platform::load_code_page(run.code_page);
        if (!run.page) {
            fail(text_path, "code page " + std::to_string(run.code_page) +
                                " is not available here, so the description cannot be written");
            return false;
        }
        const platform::CodePageBytes bytes =
            platform::utf8_to_code_page(*run.page, *text.description);
        if (bytes.problem == platform::CodePageBytes::Problem::invalid_utf8) {
            fail(text_path, "the description is not UTF-8 text");
            return false;
        }
        // A character outside the code page stops the import instead of being replaced by another.
        if (bytes.problem == platform::CodePageBytes::Problem::no_byte) {
            fail(text_path, "the description's " + platform::character_name(bytes.character) +
                                " has no byte in code page " + std::to_string(run.code_page));
            return false;
        }
        plan.has_description = true;
        plan.description = bytes.bytes;
    }

    agidata::ViewWriting writing = agidata::write_view(plan);
    if (writing.problem != agidata::ViewWriteProblem::none) {
        std::string where = folder;
        // A negative cel or loop means the problem is not tied to one. Loop 2 with cel -1 gives
        // the folder's name followed by ": loop 2", and two negatives give the folder alone.
        if (writing.cel >= 0) {
            where += "/" + cel_file_name(static_cast<std::size_t>(writing.loop),
                                         static_cast<std::size_t>(writing.cel));
        } else if (writing.loop >= 0) {
            where += ": loop " + std::to_string(writing.loop);
        }
        fail(where, write_problem_text(writing.problem));
        return false;
    }
    imported.bytes = std::move(writing.bytes);
    return true;
}

// Returns the exit status, so that argument errors can print their message and leave in one step.
int usage() {
    std::fputs(kUsage, stderr);
    return 1;
}

}  // namespace

// Every input is first turned into bytes in memory, then targets are compared, and only then are
// all files replaced in one call. A bad input therefore leaves the existing files untouched. The
// result is 0 only when every file was replaced.
int run_import(const std::vector<std::string>& args) {
    ImportRun run;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The test for an empty argument guards arg[0]. After "--", names that begin with a dash
        // are taken as inputs too.
        if (options_end || arg.empty() || arg[0] != '-') {
            run.folders.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        if (arg == "--redraw") {
            run.redraw = true;
            continue;
        }
        if (arg != "-o" && arg != "--charset") {
            std::fprintf(stderr, kUnknownOption, arg.c_str());
            return usage();
        }
        // The options left at this point take a value, and the next argument is used whatever it
        // looks like, even when it begins with a dash.
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, kMissingValue, arg.c_str());
            return usage();
        }
        const std::string& value = args[++i];
        if (arg == "-o") {
            run.output = value;
            continue;
        }
        const std::optional<unsigned> page = agitools::code_page_number(value);
        if (!page) {
            std::fprintf(stderr, kBadCharset, value.c_str());
            return usage();
        }
        run.code_page = *page;
    }
    if (run.folders.empty()) {
        std::fputs(kImportNoFolder, stderr);
        return usage();
    }
    if (!run.output.empty() && run.folders.size() > 1) {
        std::fputs(kImportOneFolder, stderr);
        return usage();
    }

    // The images of one picture may be named twice (PIC.n.png and PIC.n.priority.png).
    std::vector<std::string> given;
    for (const std::string& item : run.folders) {
        // Both image names of a picture lead to its visual name, so naming the two imports it
        // once.
        const PictureImageName picture = picture_image_name(item);
        const std::string& name = picture.is_picture ? picture.visual : item;
        // Compares plain text: "VIEW.1" and "VIEW.1/" both stay, and are caught later as two
        // inputs for one target. The order given is kept.
        if (std::find(given.begin(), given.end(), name) == given.end()) given.push_back(name);
    }
    run.folders = given;
    if (!run.output.empty() && run.folders.size() > 1) {
        std::fputs(kImportOneFolder, stderr);
        return usage();
    }
    // views[i] belongs to run.folders[i]; the clash message below depends on the matching
    // positions.
    std::vector<ImportedFile> views(run.folders.size());
    bool all = true;
    for (std::size_t i = 0; i < run.folders.size(); ++i) {
        const PictureImageName picture = picture_image_name(run.folders[i]);
        // The import stands before "&& all" so that it runs even after an earlier failure, and one
        // run reports the problems of every input.
        all = (picture.is_picture ? import_picture(picture, run.output, run.redraw, views[i])
                                  : import_folder(run, run.folders[i], views[i])) &&
              all;
    }
    // Skipped after a failure, since a failed import may have left its target empty and two such
    // would seem to clash.
    for (std::size_t i = 0; all && i < views.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (views[j].target == views[i].target) {
                fail(views[i].target,
                     "written from both " + run.folders[j] + " and " + run.folders[i]);
                all = false;
                // Leaves the inner loop, and the outer one ends on `all`, so only the first clash
                // is reported.
                break;
            }
        }
    }
    if (all) {
        std::vector<platform::FileToReplace> files;
        for (const ImportedFile& view : views) files.push_back({view.target, view.bytes});
        platform::FailedRename failed;
        const platform::ReplaceOutcome outcome =
            platform::replace_files(files, ".agipng-new", failed);
        if (outcome == platform::ReplaceOutcome::Replaced) return 0;
        // An empty name means there is no failed rename to describe.
        if (!failed.name.empty()) {
            std::fprintf(stderr, kWriteFailed, failed.name.c_str(), failed.error.message().c_str());
        }
        // Some targets already hold their new contents here, so the closing message that nothing
        // was imported would be untrue.
        if (outcome == platform::ReplaceOutcome::PartlyReplaced) {
            std::fputs(kPartlyImported, stderr);
            return 1;
        }
    }
    // Reached after a failed input, a clash of targets, or a replacement that changed no file.
    std::fputs(kNothingImported, stderr);
    return 1;
}

}  // namespace agipng
