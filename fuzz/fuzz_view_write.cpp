// Reads arbitrary bytes as a view, finds the plan that writes it (plan_view) and writes it again
// in the style the first byte picks. The view written must read back showing the same cels as
// the input does, and where plan_view says its style reproduces the input, that style must give
// the input's bytes exactly.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "agidata/view.h"
#include "agidata/view_write.h"

namespace {

bool same_cels(const agidata::View& a, const agidata::View& b) {
    if (a.loops.size() != b.loops.size()) return false;
    for (std::size_t l = 0; l < a.loops.size(); ++l) {
        const auto& cels_a = a.loops[l].cels;
        const auto& cels_b = b.loops[l].cels;
        if (cels_a.size() != cels_b.size()) return false;
        for (std::size_t c = 0; c < cels_a.size(); ++c) {
            const agidata::ViewCel& x = cels_a[c];
            const agidata::ViewCel& y = cels_b[c];
            if (x.width != y.width || x.height != y.height) return false;
            // Transparent pixels may carry another colour number once written again.
            for (std::size_t p = 0; p < x.pixels.size(); ++p) {
                const bool clear_x = x.pixels[p] == x.transparent;
                const bool clear_y = y.pixels[p] == y.transparent;
                if (clear_x != clear_y || (!clear_x && x.pixels[p] != y.pixels[p])) return false;
            }
        }
    }
    return a.description == b.description && a.header == b.header;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const agidata::ViewStyle style = agidata::kViewStyles[data[0] % 3];
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    agidata::View input;
    if (agidata::read_view(bytes, input, 1u << 12).problem != agidata::ViewProblem::none) return 0;
    agidata::ViewPlan plan;
    const agidata::ViewPlanReading reading = agidata::plan_view(bytes, plan);
    if (reading.reading.problem != agidata::ViewProblem::none) __builtin_trap();
    if (reading.reproduced) {
        const agidata::ViewWriting same = agidata::write_view(plan);
        if (!std::equal(same.bytes.begin(), same.bytes.end(), bytes.begin(), bytes.end())) {
            __builtin_trap();
        }
    }
    plan.style = style;
    const agidata::ViewWriting writing = agidata::write_view(plan);
    // Cels that the input shares among many loops may grow past 65,535 bytes written apart.
    if (writing.problem == agidata::ViewWriteProblem::too_large) return 0;
    if (writing.problem != agidata::ViewWriteProblem::none) __builtin_trap();
    agidata::View output;
    if (agidata::read_view(writing.bytes, output, 1u << 12).problem != agidata::ViewProblem::none ||
        !same_cels(input, output)) {
        __builtin_trap();
    }
    return 0;
}
