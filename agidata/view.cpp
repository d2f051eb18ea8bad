#include "agidata/view.h"

#include <algorithm>

#include "agidata/bytes.h"
#include "agidata/view_description.h"

namespace agidata {

namespace {

constexpr std::size_t kHeaderSize = 5;
constexpr std::size_t kCelHeaderSize = 3;

struct CelPlace {
    int loop;
    int cel;
};

ViewReading problem_at(ViewProblem problem, int loop = -1, int cel = -1) {
    return ViewReading{problem, loop, cel};
}

// Decodes the run-length rows of a cel whose header is at `at` into `cel`.
// `pixels_left` is what the view's limit still allows, and is lowered by the cel's pixels.
ViewProblem read_cel(std::span<const std::uint8_t> bytes, std::size_t at, int loop_number,
                     std::size_t& pixels_left, ViewCel& cel) {
    if (at > bytes.size() || bytes.size() - at < kCelHeaderSize) return ViewProblem::cel_outside;
    cel.width = bytes[at];
    cel.height = bytes[at + 1];
    const std::uint8_t flags = bytes[at + 2];
    cel.flags = flags;
    cel.transparent = flags & 0x0F;
    // A flagged cel is shown mirrored in every loop but the one its bits 4-6 name.
    cel.mirrored = (flags & 0x80) != 0 && ((flags >> 4) & 7) != loop_number;
    if (cel.width == 0 || cel.height == 0) return ViewProblem::empty_cel;

    const std::size_t width = static_cast<std::size_t>(cel.width);
    const std::size_t pixels = width * static_cast<std::size_t>(cel.height);
    if (pixels > pixels_left) return ViewProblem::too_large;
    pixels_left -= pixels;
    cel.pixels.assign(pixels, cel.transparent);
    std::size_t p = at + kCelHeaderSize;
    for (int row = 0; row < cel.height; ++row) {
        std::uint8_t* out = cel.pixels.data() + static_cast<std::size_t>(row) * width;
        std::size_t x = 0;
        for (;;) {
            if (p >= bytes.size()) return ViewProblem::rows_cut_short;
            const std::uint8_t run = bytes[p++];
            if (run == 0) break;
            const std::size_t count = run & 0x0F;
            if (count > width - x) return ViewProblem::run_past_width;
            std::fill_n(out + x, count, static_cast<std::uint8_t>(run >> 4));
            x += count;
        }
        if (cel.mirrored) std::reverse(out, out + width);
    }
    return ViewProblem::none;
}

}  // namespace

ViewReading read_view(std::span<const std::uint8_t> bytes, View& view, std::size_t max_pixels) {
    view = View{};
    if (bytes.size() < kHeaderSize) return problem_at(ViewProblem::header_cut_short);
    if (bytes[0] == 0x0F && bytes[1] == 0xF0) return problem_at(ViewProblem::agi256);
    view.header = {bytes[0], bytes[1]};
    const int loop_count = bytes[2];
    if (loop_count == 0) return problem_at(ViewProblem::no_loops);
    if (bytes.size() - kHeaderSize < 2 * static_cast<std::size_t>(loop_count)) {
        return problem_at(ViewProblem::header_cut_short);
    }

    std::size_t pixels_left = max_pixels;
    view.loops.resize(static_cast<std::size_t>(loop_count));
    for (int l = 0; l < loop_count; ++l) {
        const std::size_t loop_at = u16le(bytes.data() + kHeaderSize + 2 * l);
        if (loop_at >= bytes.size()) return problem_at(ViewProblem::loop_outside, l);
        const int cel_count = bytes[loop_at];
        if (cel_count == 0) return problem_at(ViewProblem::no_cels, l);
        if (bytes.size() - loop_at - 1 < 2 * static_cast<std::size_t>(cel_count)) {
            return problem_at(ViewProblem::loop_outside, l);
        }
        ViewLoop& loop = view.loops[static_cast<std::size_t>(l)];
        loop.cels.resize(static_cast<std::size_t>(cel_count));
        for (int c = 0; c < cel_count; ++c) {
            // Cel offsets count from the loop header, added in 16 bits as the interpreter does.
            const std::size_t cel_at =
                static_cast<std::uint16_t>(loop_at + u16le(bytes.data() + loop_at + 1 + 2 * c));
            ViewProblem problem =
                read_cel(bytes, cel_at, l, pixels_left, loop.cels[static_cast<std::size_t>(c)]);
            if (problem != ViewProblem::none) return problem_at(problem, l, c);
        }
    }

    // A description that cannot be read (its offset inside the header or past the end) is
    // none: the loops and cels are still drawn.
    const ViewDescriptionRead description = read_view_description(bytes);
    if (description.ok && description.description) {
        const std::string& text = description.description->text;
        view.description.assign(text.begin(), text.end());
        view.has_description = true;
    }
    return {};
}

}  // namespace agidata
