// --cels: a view as a folder of one PNG a cel and view.txt, for an artist to edit and import.
#include <array>
#include <cstdio>
#include <set>

#include "agidata/ega_colours.h"
#include "agidata/view_write.h"
#include "agidata/whole_file.h"
#include "agipng/messages.h"
#include "agipng/run.h"
#include "agipng/view_text.h"
#include "platform/files.h"
#include "platform/folder_files.h"
#include "platform/replace_files.h"

namespace agipng {

namespace {

// Index 16 of a cel's palette marks its transparent pixels, so that all 16 EGA colours stay
// opaque in an editor; its colour is the cel's transparent colour, which an editor that drops
// transparency shows.
constexpr std::uint8_t kTransparentIndex = 16;

std::vector<std::uint8_t> cel_png(Run& run, const agidata::ViewCel& cel) {
    std::array<png::Rgb, 17> colours{};
    for (std::size_t i = 0; i < 16; ++i) {
        colours[i] = {agidata::kEgaColours[i][0], agidata::kEgaColours[i][1],
                      agidata::kEgaColours[i][2]};
    }
    colours[kTransparentIndex] = colours[cel.transparent & 15];
    std::vector<std::uint8_t> indexes(cel.pixels);
    for (std::uint8_t& index : indexes) {
        if (index == cel.transparent) index = kTransparentIndex;
    }
    const png::IndexedImage image{cel.width, cel.height, indexes, run.options.scale.across,
                                  run.options.scale.down};
    return png::write_png(*run.png_workspace, image, {colours, kTransparentIndex});
}

std::string lower_case(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

}  // namespace

void write_view_cels(Run& run, const std::string& path, std::span<const std::uint8_t> bytes) {
    agidata::ViewPlan plan;
    const agidata::ViewPlanReading reading = agidata::plan_view(bytes, plan);
    if (reading.reading.problem != agidata::ViewProblem::none) {
        report_view(run, path, reading.reading.loop, reading.reading.cel,
                    problem_text(reading.reading.problem));
        return;
    }
    ViewText text;
    text.scale = run.options.scale;
    text.header = plan.header;
    text.style = plan.style;
    if (plan.has_description) {
        const platform::CodePage* page = description_code_page(run);
        if (page == nullptr) {
            std::fprintf(stderr, kDescriptionNeedsCodePage, path.c_str(), run.options.code_page);
            run.status = 1;
            return;
        }
        text.description = platform::code_page_to_utf8(*page, plan.description);
    }

    const std::string folder = output_path(run, path, "");
    std::vector<std::string> names;
    std::vector<std::vector<std::uint8_t>> images;
    for (std::size_t l = 0; l < plan.loops.size(); ++l) {
        const agidata::LoopPlan& loop = plan.loops[l];
        LoopText& loop_text = text.loops.emplace_back().emplace();
        loop_text.mirror_of = loop.mirror_of;
        for (std::size_t c = 0; c < loop.cels.size(); ++c) {
            loop_text.transparent.push_back(loop.cels[c].transparent);
            names.push_back(cel_file_name(l, c));
            images.push_back(cel_png(run, loop.cels[c]));
        }
    }
    const std::string view_text = write_view_text(text, file_name_of(path), reading.reproduced);
    names.push_back("view.txt");

    if (!platform::name_exists(folder)) platform::make_folder(folder);
    std::vector<platform::FileToReplace> files;
    for (std::size_t i = 0; i < images.size(); ++i) {
        files.push_back({folder + "/" + names[i], images[i]});
    }
    files.push_back({folder + "/view.txt",
                     {reinterpret_cast<const std::uint8_t*>(view_text.data()), view_text.size()}});
    platform::FailedRename failed;
    if (platform::replace_files(files, ".agipng-new", failed) !=
        platform::ReplaceOutcome::Replaced) {
        if (!failed.name.empty()) {
            std::fprintf(stderr, kWriteFailed, failed.name.c_str(), failed.error.message().c_str());
        }
        run.status = 1;
        return;
    }
    // Cel images of an earlier run that this view does not have would be imported as cels.
    // Names are compared in lower case: a file system that ignores case may list a written
    // image under an older name's case.
    std::set<std::string> written;
    for (const std::string& name : names) written.insert(lower_case(name));
    for (const std::string& name :
         platform::folder_entries(folder).value_or(std::vector<std::string>{})) {
        if (parse_cel_file_name(name).kind != CelFileName::Kind::cel ||
            written.count(lower_case(name))) {
            continue;
        }
        if (const int error = platform::remove_file(folder + "/" + name); error != 0) {
            agidata::report_error(folder + "/" + name, error);
            run.status = 1;
        }
    }
}

}  // namespace agipng
