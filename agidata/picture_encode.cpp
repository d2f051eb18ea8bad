// The picture encoder: from a visual screen and a priority screen, commands that draw exactly
// them.
//
// Strategy. Any pixel can be given any pair of values by a line drawn with the right screens
// switched on, so exactness is easy; size comes from fills. Each pass takes the pixels that
// still differ from the target on one screen, groups them by the value (or pair of values) they
// are to take, and splits each group into 4-connected areas. A fill paints a whole blank area at
// once, so only the pixels that would let it leak are drawn: those next to a blank pixel that
// must stay blank, and, between two areas, the pixels of the smaller one. Small areas and pieces
// of lines (areas one pixel thin) are drawn too, never filled. The pixels to draw are traced
// into polylines, which a dynamic programme writes in the cheapest mix of corner, relative and
// absolute line commands, taking straight runs of any length in one line as an artist draws
// them; then every piece of an area still blank gets a fill. Where lines of two colours cross,
// the colour on top is drawn last, so that the one beneath runs on through the crossing: the
// colours are drawn in the order that keeps the most crossings (they can disagree), and a
// colour whose fills need no other colour's walls fills straight after its lines, sharing the
// colour change. Two plans are tried: one visual pass that
// paints the priority screen with it, then a priority pass for what differs there still
// (control lines, depth bands); or a visual pass alone, then the whole priority screen. The
// shortest result that draws the target exactly is kept. Editing runs the same plans from the
// drawing of the original picture's commands.
#include "agidata/picture_encode.h"

#include <memory>

#include "agidata/picture_encoding.h"

namespace agidata {

namespace {

using picture::Pass;

struct Plan {
    Pass first;
    // From nothing, tried only when the plans before it left the priority screen to a pass of
    // its own: where one pass with both screens on gets the priority screen right, it serves
    // both best. (An edit of one screen alone is another matter: always tried.)
    bool when_priority_left;
};

constexpr Plan kPlans[] = {
    {Pass::visual_and_priority, false},
    {Pass::visual_only, true},
};

// Where the drawing starts: the blank screens, or an original picture's drawing and state.
struct Start {
    std::span<const std::uint8_t> kept;  // the commands kept in front of the added ones
    PictureState state;
};

std::vector<std::uint8_t> run_plan(const Plan& plan, const Start& start,
                                   const PictureScreens& target, PictureWorkspace& workspace,
                                   PictureScreens& screens, picture::EncodeSpace& space,
                                   bool& priority_left) {
    std::vector<std::uint8_t> bytes(start.kept.begin(), start.kept.end());
    draw_picture(start.kept, screens, workspace);
    picture::Writer w{bytes, {screens, workspace, start.state}};
    picture::encode_pass(w, target, plan.first, space);
    priority_left = screens.priority != target.priority;
    picture::encode_pass(w, target, Pass::priority_only, space);
    bytes.push_back(0xFF);
    return bytes;
}

// Every pixel that differs from what `start` draws, one line of one point each with its own
// colours: exact whatever happens, and large.
std::vector<std::uint8_t> plot_pixel_by_pixel(const Start& start, const PictureScreens& target,
                                              PictureWorkspace& workspace,
                                              PictureScreens& screens) {
    std::vector<std::uint8_t> bytes(start.kept.begin(), start.kept.end());
    draw_picture(start.kept, screens, workspace);
    for (std::size_t at = 0; at < kPicturePixels; ++at) {
        if (screens.visual[at] == target.visual[at] &&
            screens.priority[at] == target.priority[at]) {
            continue;
        }
        bytes.insert(bytes.end(), {0xF0, target.visual[at], 0xF2, target.priority[at], 0xF6,
                                   static_cast<std::uint8_t>(at % kPictureWidth),
                                   static_cast<std::uint8_t>(at / kPictureWidth)});
    }
    bytes.push_back(0xFF);
    return bytes;
}

picture::EncodeSpace& encode_space(PictureWorkspace& workspace) {
    if (!workspace.encode_space) workspace.encode_space = std::make_shared<picture::EncodeSpace>();
    return *workspace.encode_space;
}

PictureEncoding encode_from(const Start& start, const PictureScreens& target,
                            PictureWorkspace& workspace) {
    picture::EncodeSpace& space = encode_space(workspace);
    PictureScreens* screens = &space.screens;
    PictureEncoding best;
    PictureEncoding first_failure;
    bool priority_left = false;
    for (const Plan& plan : kPlans) {
        if (plan.when_priority_left && !priority_left && start.kept.empty()) continue;
        PictureEncoding tried;
        bool left = false;
        tried.bytes = run_plan(plan, start, target, workspace, *screens, space, left);
        priority_left = priority_left || left;
        if (best.exact && tried.bytes.size() >= best.bytes.size()) continue;
        draw_picture(tried.bytes, *screens, workspace);
        compare_screens(*screens, target, tried);
        if (tried.exact) {
            best = std::move(tried);
        } else if (first_failure.x < 0) {
            first_failure = std::move(tried);
        }
    }
    if (best.exact) return best;
    PictureEncoding plotted;
    plotted.bytes = plot_pixel_by_pixel(start, target, workspace, *screens);
    plotted.plotted_pixel_by_pixel = true;
    draw_picture(plotted.bytes, *screens, workspace);
    compare_screens(*screens, target, plotted);
    return plotted.exact ? plotted : first_failure;
}

}  // namespace

void compare_screens(const PictureScreens& drawn, const PictureScreens& target,
                     PictureEncoding& result) {
    result.exact = true;
    for (std::size_t at = 0; at < kPicturePixels; ++at) {
        const bool visual_differs = drawn.visual[at] != target.visual[at];
        if (visual_differs || drawn.priority[at] != target.priority[at]) {
            result.exact = false;
            result.x = static_cast<int>(at % kPictureWidth);
            result.y = static_cast<int>(at / kPictureWidth);
            result.on_priority = !visual_differs;
            return;
        }
    }
}

PictureEncoding encode_picture(const PictureScreens& target, PictureWorkspace& workspace) {
    return encode_from({{}, PictureState{}}, target, workspace);
}

PictureEncoding encode_picture_edit(std::span<const std::uint8_t> original,
                                    const PictureScreens& target, PictureWorkspace& workspace) {
    // The encoder's screens are free until encode_from.
    PictureScreens* screens = &encode_space(workspace).screens;
    const PictureEnd end = draw_picture_to_end(original, *screens, workspace);
    PictureEncoding unchanged;
    compare_screens(*screens, target, unchanged);
    if (unchanged.exact) {
        unchanged.bytes.assign(original.begin(), original.end());
        return unchanged;
    }
    // A command byte added after an F0, F2 or F9 that lacks its operand would become that
    // operand: such a last byte, which changed nothing, is left out.
    const std::size_t kept = end.operand_missing ? end.end - 1 : end.end;
    return encode_from({original.first(kept), end.state}, target, workspace);
}

}  // namespace agidata
