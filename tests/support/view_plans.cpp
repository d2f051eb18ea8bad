/*
 * Makes view plans from a seed and tells what each loop of a plan should look like.
 * generated_view_plan fills the loops through generated_cel, passing one generator along, then
 * turns some loops into mirrors. shown_cel resolves those mirrors, giving the pixels to compare
 * with. The order of the random draws decides the result, so moving or adding one changes the
 * plans that seeds stand for.
 */
#include "tests/support/view_plans.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>

namespace testsupport {

namespace {

agidata::ViewCel generated_cel(std::mt19937& random) {
    agidata::ViewCel cel;
    // The remainder is used because mt19937 gives the same numbers everywhere, while the standard
    // distributions may differ between libraries.
    cel.width = static_cast<int>(random() % 40) + 1;
    cel.height = static_cast<int>(random() % 12) + 1;
    cel.transparent = static_cast<std::uint8_t>(random() % 16);
    const auto width = static_cast<std::size_t>(cel.width);
    cel.pixels.assign(width * static_cast<std::size_t>(cel.height), cel.transparent);
    for (int y = 0; y < cel.height; ++y) {
        if (random() % 5 == 0) continue;  // all transparent
        // A figure from `left` to `right`: runs of a few colours, the transparent one among them
        // now and then, and the rest of the row transparent.
        const std::size_t left = random() % width;
        // `left` is below `width`, so the divisor is at least 1 and the figure has at least one
        // pixel. With width 10 and left 7, right is 8 to 10.
        const std::size_t right = left + random() % (width - left) + 1;
        std::uint8_t colour = static_cast<std::uint8_t>(random() % 16);
        for (std::size_t x = left; x < right; ++x) {
            if (random() % 4 == 0) colour = static_cast<std::uint8_t>(random() % 16);
            cel.pixels[static_cast<std::size_t>(y) * width + x] = colour;
        }
    }
    return cel;
}

}  // namespace

agidata::ViewPlan generated_view_plan(std::uint32_t seed, agidata::ViewStyle style) {
    std::mt19937 random(seed);
    constexpr std::array<std::array<std::uint8_t, 2>, 3> kHeaders = {{{1, 1}, {0, 1}, {2, 1}}};
    agidata::ViewPlan plan;
    plan.style = style;
    plan.header = kHeaders[seed % 3];
    // 4 to 7 loops. At least four are needed so that the last loop is never loop 0, 1 or 2, which
    // the mirrors below use.
    const std::size_t loops = random() % 4 + 4;
    plan.loops.resize(loops);
    for (agidata::LoopPlan& loop : plan.loops) {
        const std::size_t cels = random() % 4 + 1;
        for (std::size_t c = 0; c < cels; ++c) loop.cels.push_back(generated_cel(random));
    }
    // Loop 1 mirrors loop 0; the last loop mirrors loop 2, or loop 2 mirrors the last.
    plan.loops[1] = {0, {}};
    // Each source keeps its own cels, so no mirror points at another mirror. With 4 loops, an even
    // seed makes loop 3 mirror loop 2, an odd one the reverse.
    if (seed % 2 == 0) {
        plan.loops[loops - 1] = {2, {}};
    } else {
        plan.loops[2] = {static_cast<int>(loops - 1), {}};
    }
    // Seeds 3, 4 and 5 give no description, a text and an empty description. Six seeds in a row
    // pair each of these with both mirror directions.
    if (seed % 3 != 0) {
        plan.has_description = true;
        const std::string text = "A view made from seed " + std::to_string(seed) + ".";
        plan.description.assign(text.begin(), text.end());
        if (seed % 3 == 2) plan.description.clear();  // present but empty
    }
    return plan;
}

agidata::ViewCel shown_cel(const agidata::ViewPlan& plan, std::size_t loop, std::size_t cel) {
    // A negative value marks a loop with its own cels. Only one step is followed, so the source
    // must not be a mirror itself.
    const int source = plan.loops[loop].mirror_of;
    if (source < 0) return plan.loops[loop].cels[cel];
    agidata::ViewCel shown = plan.loops[static_cast<std::size_t>(source)].cels[cel];
    const auto width = static_cast<std::size_t>(shown.width);
    // Reverses each row in a copy; the plan and the order of the rows stay as they are.
    for (std::size_t at = 0; at < shown.pixels.size(); at += width) {
        std::reverse(shown.pixels.begin() + static_cast<std::ptrdiff_t>(at),
                     shown.pixels.begin() + static_cast<std::ptrdiff_t>(at + width));
    }
    return shown;
}

}  // namespace testsupport
