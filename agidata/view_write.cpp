/*
 * Turns a plan of loops and cels into the bytes of a view, and recovers such a plan from existing
 * bytes. Writing validates the whole plan first, settles which loops are shared by mirrors,
 * appends the loops while noting where they start, and fills in the loop table once those places
 * are known. Reading goes through read_view, recognises mirror loops by their decoded cels, and
 * then calls the writer with one style after another until the output equals the input. The styles
 * affect only the ends of rows and the zero bytes after shared cels.
 */
#include "agidata/view_write.h"

#include <algorithm>
#include <cstdlib>

#include "agidata/bytes.h"

namespace agidata {

namespace {

// The loop count, the cel count and a cel's width and height are stored in one byte each, hence
// 255 for these limits.
constexpr std::size_t kMostLoops = 255;
constexpr std::size_t kMostCels = 255;
constexpr int kLargestSide = 255;
// A cel's byte 2 names a loop in 3 bits.
constexpr int kLargestNamedLoop = 7;
constexpr std::uint8_t kMirrorFlag = 0x80;

struct Names {
    ViewStyle style;
    const char* name;
};
constexpr Names kStyleNames[] = {{ViewStyle::canonical, "canonical"},
                                 {ViewStyle::chunk_empty2, "chunk-empty2"},
                                 {ViewStyle::chunk_abs, "chunk-abs"}};

bool chunked(ViewStyle style) {
    return style != ViewStyle::canonical;
}

// A run byte has the colour in its high four bits and the length in the low four, so 20 pixels of
// colour 3 become 3F 35. The inner loop stops at 15 or less, which leaves a last length of 1 to
// 15; a length of 0 in colour 0 would be 00, the end of the row.
void put_runs(const std::uint8_t* pixels, std::size_t count, std::vector<std::uint8_t>& out) {
    std::size_t x = 0;
    while (x < count) {
        const std::uint8_t colour = pixels[x];
        std::size_t run = 1;
        while (x + run < count && pixels[x + run] == colour) ++run;
        x += run;
        for (; run > 15; run -= 15) out.push_back(static_cast<std::uint8_t>(colour << 4 | 15));
        out.push_back(static_cast<std::uint8_t>(colour << 4 | run));
    }
}

// Appends one row's run bytes and its 00.
void put_row(const std::uint8_t* row, std::size_t width, std::uint8_t transparent, ViewStyle style,
             std::vector<std::uint8_t>& out) {
    if (chunked(style)) {
        const std::size_t start = out.size();
        put_runs(row, width, out);
        // One byte at most is dropped. A row ending in 20 pixels of transparent colour 0 produces
        // 0F 05 and keeps the 0F, where the canonical style drops both. The size test keeps the
        // pop from touching bytes written before this row.
        if (out.size() > start && (out.back() >> 4) == transparent) out.pop_back();
    } else {
        // A wholly transparent row shrinks to a lone 00. Nothing is lost, because read_cel fills
        // the cel with its transparent colour before it decodes the runs.
        std::size_t end = width;
        while (end > 0 && row[end - 1] == transparent) --end;
        put_runs(row, end, out);
    }
    out.push_back(0);
}

// The zero bytes after a flagged cel: room for its rows to be flipped in place. `stored` is the
// size of the rows as written.
std::size_t padding(const ViewCel& cel, ViewStyle style, std::size_t stored,
                    std::vector<std::uint8_t>& scratch) {
    const std::size_t width = static_cast<std::size_t>(cel.width);
    std::vector<std::uint8_t> flipped(width);
    std::size_t flipped_size = 0;
    for (int y = 0; y < cel.height; ++y) {
        const std::uint8_t* row = cel.pixels.data() + static_cast<std::size_t>(y) * width;
        std::reverse_copy(row, row + width, flipped.begin());
        scratch.clear();
        put_row(flipped.data(), width, cel.transparent, style, scratch);
        flipped_size += scratch.size();
        // A size of 1 means the row is just its 00.
        if (style == ViewStyle::chunk_empty2 && scratch.size() == 1) ++flipped_size;
    }
    if (style == ViewStyle::chunk_abs) {
        // The sizes are unsigned, so the smaller is taken from the larger to avoid wrapping.
        return flipped_size > stored ? flipped_size - stored : stored - flipped_size;
    }
    return flipped_size > stored ? flipped_size - stored : 0;
}

std::vector<std::uint8_t> flipped_pixels(const ViewCel& cel) {
    std::vector<std::uint8_t> pixels = cel.pixels;
    const std::size_t width = static_cast<std::size_t>(cel.width);
    // The width test prevents an endless loop at width 0, where `at` would not advance.
    for (std::size_t at = 0; at + width <= pixels.size() && width > 0; at += width) {
        std::reverse(pixels.begin() + static_cast<std::ptrdiff_t>(at),
                     pixels.begin() + static_cast<std::ptrdiff_t>(at + width));
    }
    return pixels;
}

ViewWriting problem(ViewWriteProblem what, int loop = -1, int cel = -1) {
    return ViewWriting{what, loop, cel, {}};
}

// write_view relies on these checks: it indexes loops by mirror_of, reads rows through raw
// pointers and packs colours into four bits without testing again. The first problem found is the
// one returned.
ViewWriting check(const ViewPlan& plan) {
    const std::size_t count = plan.loops.size();
    if (count == 0) return problem(ViewWriteProblem::no_loops);
    if (count > kMostLoops) return problem(ViewWriteProblem::too_many_loops);
    for (std::size_t l = 0; l < count; ++l) {
        const LoopPlan& loop = plan.loops[l];
        const int i = static_cast<int>(l);
        // Cels held by a mirror loop are neither checked nor written; the source loop's cels are
        // used.
        if (loop.mirror_of >= 0) {
            if (loop.mirror_of == i) return problem(ViewWriteProblem::mirror_of_itself, i);
            if (static_cast<std::size_t>(loop.mirror_of) >= count) {
                return problem(ViewWriteProblem::mirror_missing, i);
            }
            // Comes after the range test, which makes the index valid. Refusing chains means that
            // one lookup always reaches a loop with cels of its own.
            if (plan.loops[static_cast<std::size_t>(loop.mirror_of)].mirror_of >= 0) {
                return problem(ViewWriteProblem::mirror_of_mirror, i);
            }
            continue;
        }
        if (loop.cels.empty()) return problem(ViewWriteProblem::no_cels, i);
        if (loop.cels.size() > kMostCels) return problem(ViewWriteProblem::too_many_cels, i);
        for (std::size_t c = 0; c < loop.cels.size(); ++c) {
            const ViewCel& cel = loop.cels[c];
            const int j = static_cast<int>(c);
            if (cel.width < 1 || cel.width > kLargestSide || cel.height < 1 ||
                cel.height > kLargestSide ||
                cel.pixels.size() !=
                    static_cast<std::size_t>(cel.width) * static_cast<std::size_t>(cel.height)) {
                return problem(ViewWriteProblem::cel_size, i, j);
            }
            if (cel.transparent > 15 ||
                std::any_of(cel.pixels.begin(), cel.pixels.end(), [](auto p) { return p > 15; })) {
                return problem(ViewWriteProblem::bad_colour, i, j);
            }
        }
    }
    if (std::find(plan.description.begin(), plan.description.end(), 0) != plan.description.end()) {
        return problem(ViewWriteProblem::description_has_00);
    }
    return {};
}

}  // namespace

const char* view_style_name(ViewStyle style) {
    for (const Names& names : kStyleNames) {
        if (names.style == style) return names.name;
    }
    return "";
}

std::optional<ViewStyle> view_style_from_name(std::string_view name) {
    for (const Names& names : kStyleNames) {
        if (name == names.name) return names.style;
    }
    return std::nullopt;
}

ViewWriting write_view(const ViewPlan& plan) {
    ViewWriting writing = check(plan);
    if (writing.problem != ViewWriteProblem::none) return writing;

    // A mirror of a loop past 7 becomes a loop of its own with the cels flipped.
    const std::size_t count = plan.loops.size();
    // Sized once and never grown, so the pointers to its elements stored in `loops` stay valid. A
    // copy keeps the default mirror_of of -1 and is therefore written like an ordinary loop.
    std::vector<LoopPlan> copies(count);
    std::vector<const LoopPlan*> loops(count);
    std::vector<bool> shared(count, false);
    for (std::size_t l = 0; l < count; ++l) {
        loops[l] = &plan.loops[l];
        const int source = plan.loops[l].mirror_of;
        if (source < 0) continue;
        // A mirror may come before its source or after it, so sharing is settled for all loops
        // before any cel is written; the source's flag bytes depend on it.
        if (source <= kLargestNamedLoop) {
            shared[static_cast<std::size_t>(source)] = true;
            continue;
        }
        for (const ViewCel& cel : plan.loops[static_cast<std::size_t>(source)].cels) {
            ViewCel copy = cel;
            copy.pixels = flipped_pixels(cel);
            copies[l].cels.push_back(std::move(copy));
        }
        loops[l] = &copies[l];
    }

    std::vector<std::uint8_t>& out = writing.bytes;
    // The text offset stays 0 for a view without a description. The loop table that follows is
    // zero-filled for now, since the loops' places are not known yet.
    out = {plan.header[0], plan.header[1], static_cast<std::uint8_t>(count), 0, 0};
    out.resize(out.size() + 2 * count);
    std::vector<std::size_t> loop_at(count, 0);
    std::vector<std::uint8_t> scratch;
    for (std::size_t l = 0; l < count; ++l) {
        const LoopPlan& loop = *loops[l];
        if (loop.mirror_of >= 0) continue;
        loop_at[l] = out.size();
        out.push_back(static_cast<std::uint8_t>(loop.cels.size()));
        // Kept as an index, because `out` may reallocate as the cels are appended.
        const std::size_t table = out.size();
        out.resize(out.size() + 2 * loop.cels.size());
        for (std::size_t c = 0; c < loop.cels.size(); ++c) {
            const ViewCel& cel = loop.cels[c];
            // Tested before each cel, so the offset stored next fits 16 bits and an oversized plan
            // stops early. The last cel and the description are covered by the test at the end.
            if (out.size() > kLargestView) return problem(ViewWriteProblem::too_large);
            put_u16le(out.data() + table + 2 * c, out.size() - loop_at[l]);
            std::uint8_t flags = cel.transparent;
            // For shared loop 2 with transparent colour 5 the byte is 80 | 20 | 05 = A5 in hex.
            // Only loops 0 to 7 are ever marked shared, so the number fits bits 4-6. The reader
            // shows such a cel unflipped in loop 2 and flipped in other loops.
            if (shared[l]) flags |= static_cast<std::uint8_t>(kMirrorFlag | l << 4);
            out.push_back(static_cast<std::uint8_t>(cel.width));
            out.push_back(static_cast<std::uint8_t>(cel.height));
            out.push_back(flags);
            const std::size_t rows_at = out.size();
            const std::size_t width = static_cast<std::size_t>(cel.width);
            for (int y = 0; y < cel.height; ++y) {
                put_row(cel.pixels.data() + static_cast<std::size_t>(y) * width, width,
                        cel.transparent, plan.style, out);
            }
            if (shared[l]) {
                // The row size is measured before any room is added, and resize supplies the zero
                // bytes.
                out.resize(out.size() + padding(cel, plan.style, out.size() - rows_at, scratch));
            }
        }
    }
    for (std::size_t l = 0; l < count; ++l) {
        // Taken from `loops`, not the plan, so a mirror that was written out as flipped copies
        // points at its own header. A true mirror gets the same offset as its source.
        const int source = loops[l]->mirror_of;
        const std::size_t at = source >= 0 ? loop_at[static_cast<std::size_t>(source)] : loop_at[l];
        put_u16le(out.data() + 5 + 2 * l, at);
    }
    if (plan.has_description) {
        // Stored before the text is appended, while the size is still the place where the text
        // will start.
        put_u16le(out.data() + 3, out.size());
        out.insert(out.end(), plan.description.begin(), plan.description.end());
        out.push_back(0);
    }
    if (out.size() > kLargestView) return problem(ViewWriteProblem::too_large);
    return writing;
}

namespace {

// True when loop `l` of `view` shows every cel of loop S flipped, each flagged with S: the way
// a mirror loop is stored. Gives S.
std::optional<int> mirrored_loop(const View& view, std::size_t l) {
    const std::vector<ViewCel>& cels = view.loops[l].cels;
    // read_cel sets `mirrored` only when the flagged number differs from the loop being read, so
    // the source found here is never loop `l` itself.
    if (cels.empty() || !cels[0].mirrored) return std::nullopt;
    const std::size_t source = (cels[0].flags >> 4) & 7;
    if (source >= view.loops.size()) return std::nullopt;
    const std::vector<ViewCel>& originals = view.loops[source].cels;
    if (originals.size() != cels.size()) return std::nullopt;
    for (std::size_t c = 0; c < cels.size(); ++c) {
        const ViewCel& cel = cels[c];
        const ViewCel& original = originals[c];
        // The comparison is by content, not by offsets, so a loop stored apart can also match;
        // plan_view's byte comparison then shows whether sharing reproduces the view. Requiring
        // unmirrored originals also rules out a mirror of a mirror, which check would refuse.
        if (!cel.mirrored || original.mirrored || cel.flags != original.flags ||
            cel.width != original.width || cel.height != original.height ||
            cel.pixels != flipped_pixels(original)) {
            return std::nullopt;
        }
    }
    return static_cast<int>(source);
}

// False when every style writes `plan` alike: no row ends in more than 15 transparent pixels
// and no mirror loop shares a loop's cels (their padding is all the styles differ in besides).
bool styles_differ(const ViewPlan& plan) {
    for (const LoopPlan& loop : plan.loops) {
        if (loop.mirror_of >= 0) return true;
        for (const ViewCel& cel : loop.cels) {
            const auto width = static_cast<std::size_t>(cel.width);
            if (width <= 15) continue;
            for (std::size_t at = 0; at + width <= cel.pixels.size(); at += width) {
                const std::uint8_t* end = cel.pixels.data() + at + width;
                // Up to 15 trailing transparent pixels fit in one run byte, which all styles drop.
                // With 16 there are two bytes and the chunked styles keep the first. The width
                // test above ensures that end - 16 stays inside the row.
                if (std::all_of(end - 16, end,
                                [&](std::uint8_t p) { return p == cel.transparent; })) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

ViewPlanReading plan_view(std::span<const std::uint8_t> bytes, ViewPlan& plan) {
    ViewPlanReading result;
    plan = ViewPlan{};
    View view;
    result.reading = read_view(bytes, view);
    if (result.reading.problem != ViewProblem::none) return result;
    plan.header = view.header;
    plan.has_description = view.has_description;
    plan.description = view.description;
    plan.loops.resize(view.loops.size());
    for (std::size_t l = 0; l < view.loops.size(); ++l) {
        // All mirrors are found before any cels are moved out of `view`, since the comparison
        // needs the source loop's pixels intact.
        if (std::optional<int> source = mirrored_loop(view, l)) plan.loops[l].mirror_of = *source;
    }
    for (std::size_t l = 0; l < view.loops.size(); ++l) {
        if (plan.loops[l].mirror_of < 0) plan.loops[l].cels = std::move(view.loops[l].cels);
    }
    for (ViewStyle style : kViewStyles) {
        // write_view takes the style from the plan, so it is set before each attempt. The
        // comparison gets both end iterators, so a difference in length counts as a mismatch.
        plan.style = style;
        const ViewWriting writing = write_view(plan);
        if (writing.problem == ViewWriteProblem::none &&
            std::equal(writing.bytes.begin(), writing.bytes.end(), bytes.begin(), bytes.end())) {
            result.reproduced = true;
            return result;
        }
        // Where the styles would give identical bytes, a failed first attempt settles the matter
        // and further writes are skipped.
        if (!styles_differ(plan)) break;
    }
    // Failed attempts leave the last style tried in the plan, so it is put back to the default.
    plan.style = ViewStyle::canonical;
    return result;
}

}  // namespace agidata
