// agipng import of pictures: PIC.n.png (and PIC.n.priority.png beside it) back into pic/PIC.n.
#include <algorithm>
#include <cctype>
#include <memory>

#include "agidata/path_case.h"
#include "agidata/picture_encode.h"
#include "agidata/resource_files.h"
#include "agidata/whole_file.h"
#include "agipng/import.h"
#include "agipng/messages.h"
#include "platform/files.h"

namespace agipng {

namespace {

bool ends_with_folded(const std::string& text, const std::string& suffix) {
    // Without this, the start of the compared range would lie before the beginning of a shorter
    // text.
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(),
                      text.end() - static_cast<std::ptrdiff_t>(suffix.size()), [](char a, char b) {
                          // tolower is undefined for negative values, which a plain char above 127
                          // may have, hence the casts.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

// Reads one of the picture's images into `screen`.
bool read_screen(const std::string& path,
                 std::array<std::uint8_t, agidata::kPicturePixels>& screen) {
    BlockImage image;
    // With no scale given, the image must come out at exactly the picture's size, which the copy
    // into the fixed-size screen relies on. Transparent pixels are refused.
    if (!read_block_image(path, std::nullopt, agidata::kPictureWidth, agidata::kPictureHeight,
                          false, image)) {
        return false;
    }
    std::copy(image.pixels.begin(), image.pixels.end(), screen.begin());
    return true;
}

}  // namespace

// Either image of a pair names the same picture: art/PIC.5.png and art/PIC.5.priority.png both
// give the stem PIC.5 and the two paths in art/. A name of another form returns with is_picture
// false.
PictureImageName picture_image_name(const std::string& path) {
    PictureImageName name;
    const std::size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string stem;
    // The longer suffix goes first, because such a name also ends in ".png" and would leave the
    // stem "PIC.5.priority". 13 and 4 are the lengths of the suffixes.
    if (ends_with_folded(file, ".priority.png")) {
        stem = file.substr(0, file.size() - 13);
    } else if (ends_with_folded(file, ".png")) {
        stem = file.substr(0, file.size() - 4);
    } else {
        return name;
    }
    const std::optional<unsigned> number =
        agidata::resource_number(stem, agidata::ResourceKind::Picture);
    if (!number) return name;
    name.is_picture = true;
    name.number = *number;
    name.visual = ends_with_folded(file, ".priority.png") ? folder + stem + ".png" : path;
    name.priority = folder + stem + ".priority.png";
    // The path as spelled is preferred; another letter case is looked for only when no such name
    // exists. The priority image may still be missing, which import_picture handles.
    if (!platform::name_exists(name.priority)) {
        name.priority = agidata::resolve_path_case(name.priority);
    }
    return name;
}

// Writes no file: the target path and the encoded bytes go back in `imported`, for the caller to
// put in place. The target is settled first, since the picture already there feeds both the
// priority screen and the encoding.
bool import_picture(const PictureImageName& name, const std::string& output, bool redraw,
                    ImportedFile& imported) {
    if (output.empty()) {
        // The number matters only where it makes the target's name; with an output path given, it
        // is not checked.
        if (name.number > agidata::kLargestResourceNumber) {
            import_fail(name.visual, kNoPictureNumber);
            return false;
        }
        imported.target = agidata::resolve_path_case("pic/PIC." + std::to_string(name.number));
    } else {
        imported.target = output;
    }
    auto target = std::make_unique<agidata::PictureScreens>();
    agidata::PictureWorkspace workspace;
    if (!read_screen(name.visual, target->visual)) return false;

    // The picture being replaced, when there is one: its commands to add to, and the priority
    // screen it draws for a visual image without a priority image.
    std::vector<std::uint8_t> original;
    bool has_original = false;
    // Read even with `redraw`, because the priority screen may have to come from it. A file that
    // is there but cannot be read therefore ends the import in both cases.
    if (platform::name_exists(imported.target)) {
        agidata::LoadedFile file = agidata::load_whole_file(imported.target);
        if (file.status != agidata::LoadStatus::Ok) {
            agidata::report_error(imported.target, file.error);
            return false;
        }
        original = std::move(file.bytes);
        has_original = true;
    }
    // Three sources in order: the priority image, else the screen the existing picture draws, else
    // 4 in every pixel. Editing only the visual image thus keeps the priorities of the picture
    // being replaced.
    if (platform::name_exists(name.priority)) {
        if (!read_screen(name.priority, target->priority)) return false;
    } else if (has_original) {
        auto drawn = std::make_unique<agidata::PictureScreens>();
        agidata::draw_picture(original, *drawn, workspace);
        target->priority = drawn->priority;
    } else {
        target->priority.fill(4);
    }

    // An edit starts from the existing commands; `redraw`, or the lack of a picture, encodes from
    // the two screens alone.
    const agidata::PictureEncoding encoding =
        has_original && !redraw ? agidata::encode_picture_edit(original, *target, workspace)
                                : agidata::encode_picture(*target, workspace);
    // A picture that would not draw both screens as asked is refused, with the differing pixel
    // named, rather than returned as an approximation.
    if (!encoding.exact) {
        char text[160];
        std::snprintf(text, sizeof text, kPictureNotExact, encoding.x, encoding.y,
                      encoding.on_priority ? "priority" : "visual");
        import_fail(name.visual, text);
        return false;
    }
    if (encoding.bytes.size() > agidata::kLargestPicture) {
        char text[160];
        std::snprintf(text, sizeof text, kPictureTooLarge, encoding.bytes.size(),
                      agidata::kLargestPicture);
        import_fail(name.visual, text);
        return false;
    }
    imported.bytes = encoding.bytes;
    return true;
}

}  // namespace agipng
