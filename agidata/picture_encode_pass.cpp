// One pass of the encoder over one screen (or the visual screen setting the priority screen
// with it): the pixels that differ from the target, grouped by the colour they are to take,
// are drawn with lines where a fill could not take them (they are not blank, or a fill would
// leak through them into a neighbour that must stay as it is), then fills paint the rest.
#include <algorithm>
#include <vector>

#include "agidata/picture_encoding.h"

namespace agidata::picture {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::uint32_t kSmallArea = 20;

enum PixelRole : std::uint8_t {
    kLeave,  // already as the target wants
    kFill,   // blank, to be filled
    kDraw,   // to be drawn: not blank, or a wall of its area's fill
};

// One colour of the pass (the key of its pixels' target values) and what it must do.
struct Colour {
    std::uint16_t key = 0;
    std::vector<std::uint32_t> drawn;      // pixels drawn by lines, in row order
    std::vector<std::uint32_t> filled;     // pixels left to fills, in row order
    std::vector<std::uint32_t> kept;       // pixels already as the target wants
    std::vector<std::uint32_t> needs;      // colours whose lines must come before these fills
    std::vector<std::uint32_t> needed_by;  // colours whose fills wait for these lines
    std::size_t waiting_for = 0;           // of `needs`, colours not drawn yet
    // Colours whose lines pass under this colour's pixels (a pixel of this colour between two
    // of theirs), with how often: drawn before this one, their lines can run straight on.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> over;
    bool fills_done = false;
};

struct PassState {
    Pass pass;
    const PictureScreens& target;
    const PictureScreens& now;
    std::uint8_t blank;  // of the screen the pass's fills test
    // The rows that hold pixels to change, as offsets [first, last): outside them every pixel
    // is left as it is, and no line of the pass reaches there.
    std::size_t first;
    std::size_t last;
    // The tables of PassSpace, kept between passes.
    std::vector<std::uint16_t>& keys;
    std::vector<std::uint8_t>& roles;
    std::vector<std::uint32_t>& area;
    std::vector<std::uint32_t>& area_size;
    std::vector<std::uint32_t>& colour_of;
    std::vector<std::uint8_t>& redrawn_later;
    std::vector<std::uint8_t>& may_cover;
    std::vector<std::uint8_t>& seen;
    std::vector<std::uint32_t>& stack;
    std::vector<Pixel>& seeds;
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& waits;
    std::vector<std::uint32_t>& changing;
    std::vector<std::vector<std::uint32_t>>& spare_lists;
    std::vector<Colour> colours;
};

bool tests_visual(Pass pass) {
    return pass != Pass::priority_only;
}

std::uint8_t tested(const PassState& s, const PictureScreens& screens, std::size_t at) {
    return tests_visual(s.pass) ? screens.visual[at] : screens.priority[at];
}

std::uint16_t key_of(Pass pass, const PictureScreens& target, std::size_t at) {
    switch (pass) {
        case Pass::visual_and_priority:
            return static_cast<std::uint16_t>(target.visual[at] << 8 | target.priority[at]);
        case Pass::visual_only:
            return target.visual[at];
        case Pass::priority_only:
            break;
    }
    return target.priority[at];
}

void use_colours(Writer& w, Pass pass, std::uint16_t key) {
    switch (pass) {
        case Pass::visual_and_priority:
            use_visual(w, static_cast<std::uint8_t>(key >> 8));
            use_priority(w, static_cast<std::uint8_t>(key & 0xFF));
            break;
        case Pass::visual_only:
            use_visual(w, static_cast<std::uint8_t>(key));
            use_priority(w, std::nullopt);
            break;
        case Pass::priority_only:
            use_visual(w, std::nullopt);
            use_priority(w, static_cast<std::uint8_t>(key));
            break;
    }
}

// The up to four neighbours (left, right, up, down) of a pixel, through `visit(at)`.
template <typename Visit>
void for_each_neighbour(std::size_t at, Visit&& visit) {
    const std::size_t x = at % kPictureWidth;
    if (x > 0) visit(at - 1);
    if (x + 1 < kPictureWidth) visit(at + 1);
    if (at >= kPictureWidth) visit(at - kPictureWidth);
    if (at + kPictureWidth < kPicturePixels) visit(at + kPictureWidth);
}

// The per-pixel tables are kLeave, kNone or 0 outside the pass's rows between passes: each pass
// sets its rows and gives them back so (clear_rows), rather than clearing whole screens. The
// pixels to change are listed in `changing`: roles only go from kFill to kDraw after this, so
// the steps that look at them walk that list rather than the rows.
void assign_roles(PassState& s) {
    s.keys.resize(kPicturePixels);
    s.roles.resize(kPicturePixels, kLeave);
    s.changing.clear();
    for (std::size_t at = s.first; at < s.last; ++at) {
        s.keys[at] = key_of(s.pass, s.target, at);
        const std::uint8_t wanted = tested(s, s.target, at);
        const std::uint8_t is = tested(s, s.now, at);
        s.roles[at] = is == wanted ? kLeave : is == s.blank ? kFill : kDraw;
        if (s.roles[at] != kLeave) s.changing.push_back(static_cast<std::uint32_t>(at));
    }
}

// Labels the 4-connected areas of kFill pixels of one key.
void find_areas(PassState& s) {
    s.area.resize(kPicturePixels, kNone);
    s.area_size.clear();
    std::vector<std::uint32_t>& stack = s.stack;
    for (const std::uint32_t start : s.changing) {
        if (s.roles[start] != kFill || s.area[start] != kNone) continue;
        const auto id = static_cast<std::uint32_t>(s.area_size.size());
        std::uint32_t size = 0;
        s.area[start] = id;
        stack.push_back(static_cast<std::uint32_t>(start));
        while (!stack.empty()) {
            const std::uint32_t at = stack.back();
            stack.pop_back();
            ++size;
            for_each_neighbour(at, [&](std::size_t n) {
                if (s.roles[n] == kFill && s.area[n] == kNone && s.keys[n] == s.keys[at]) {
                    s.area[n] = id;
                    stack.push_back(static_cast<std::uint32_t>(n));
                }
            });
        }
        s.area_size.push_back(size);
    }
}

// Walls: a pixel to fill next to a blank one that stays blank is drawn; between two areas of
// different keys one side is drawn, the smaller area's, so that the larger is left to its fill.
void choose_walls(PassState& s) {
    for (const std::uint32_t at : s.changing) {
        if (s.roles[at] != kFill) continue;
        bool wall = false;
        for_each_neighbour(at, [&](std::size_t n) {
            if (s.roles[n] == kLeave && tested(s, s.now, n) == s.blank) wall = true;
        });
        if (wall) s.roles[at] = kDraw;
    }
    auto smaller = [&](std::size_t a, std::size_t b) {
        const std::uint32_t size_a = s.area_size[s.area[a]];
        const std::uint32_t size_b = s.area_size[s.area[b]];
        return size_a != size_b ? size_a < size_b : s.area[a] < s.area[b];
    };
    for (const std::uint32_t at : s.changing) {
        if (s.roles[at] != kFill) continue;
        for_each_neighbour(at, [&](std::size_t n) {
            if (s.roles[at] != kFill || s.roles[n] != kFill || s.keys[n] == s.keys[at]) return;
            s.roles[smaller(at, n) ? at : n] = kDraw;
        });
    }
    // A small area is drawn rather than filled: its pixels join the lines and pens passing by
    // for less than a fill's seed and the walls it would need. So is a piece of a line (no two
    // pixels side by side in both directions): drawn, the lines of other colours that cross it can
    // run on through it.
    std::vector<std::uint8_t> solid(s.area_size.size(), 0);
    for (const std::uint32_t at : s.changing) {
        if (at + kPictureWidth + 1 >= s.last) break;
        if (s.roles[at] != kFill || at % kPictureWidth + 1 == kPictureWidth) continue;
        const std::uint32_t id = s.area[at];
        if (s.roles[at + 1] == kFill && s.area[at + 1] == id &&
            s.roles[at + kPictureWidth] == kFill && s.area[at + kPictureWidth] == id &&
            s.roles[at + kPictureWidth + 1] == kFill && s.area[at + kPictureWidth + 1] == id) {
            solid[id] = 1;
        }
    }
    for (const std::uint32_t at : s.changing) {
        if (s.roles[at] != kFill) continue;
        const std::uint32_t id = s.area[at];
        if (s.area_size[id] <= kSmallArea || !solid[id]) {
            s.roles[at] = kDraw;
        }
    }
}

Colour& colour_for(PassState& s, std::uint16_t key) {
    if (s.colour_of[key] == kNone) {
        s.colour_of[key] = static_cast<std::uint32_t>(s.colours.size());
        Colour& c = s.colours.emplace_back();
        c.key = key;
        // The pixel lists reuse the room of earlier passes' colours.
        for (auto* list : {&c.drawn, &c.filled, &c.kept}) {
            if (s.spare_lists.empty()) break;
            list->swap(s.spare_lists.back());
            s.spare_lists.pop_back();
            list->clear();
        }
    }
    return s.colours[s.colour_of[key]];
}

void gather_colours(PassState& s) {
    s.colour_of.resize(65536, kNone);  // back to kNone at the end of each pass
    for (const std::uint32_t at : s.changing) {
        Colour& c = colour_for(s, s.keys[at]);
        (s.roles[at] == kFill ? c.filled : c.drawn).push_back(static_cast<std::uint32_t>(at));
    }
    for (std::size_t at = s.first; at < s.last; ++at) {
        if (s.roles[at] == kLeave && s.colour_of[s.keys[at]] != kNone) {
            s.colours[s.colour_of[s.keys[at]]].kept.push_back(static_cast<std::uint32_t>(at));
        }
    }
    // A colour's fills wait for the lines of the other colours that wall them in while blank.
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& waits = s.waits;
    waits.clear();
    for (const std::uint32_t at : s.changing) {
        if (s.roles[at] != kFill) continue;
        for_each_neighbour(at, [&](std::size_t n) {
            if (s.roles[n] == kDraw && s.keys[n] != s.keys[at] && tested(s, s.now, n) == s.blank) {
                waits.emplace_back(s.colour_of[s.keys[at]], s.colour_of[s.keys[n]]);
            }
        });
    }
    std::sort(waits.begin(), waits.end());
    waits.erase(std::unique(waits.begin(), waits.end()), waits.end());
    for (const auto& [waiting, first] : waits) {
        s.colours[waiting].needs.push_back(first);
        s.colours[first].needed_by.push_back(waiting);
        ++s.colours[waiting].waiting_for;
    }
}

// Where one colour's line crosses another's, the one drawn last shows at the crossing pixel and
// the other's line is broken there: drawn first, it can run on through the crossing, which the
// later colour paints again. A pixel to draw between two pixels of another colour to draw
// (across, down or diagonally) is such a crossing.
void find_crossings(PassState& s) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> crossings;  // (upper, lower)
    for (const std::uint32_t at : s.changing) {
        if (s.roles[at] != kDraw) continue;
        const Pixel p = pixel_at(at);
        static constexpr int kSides[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        for (const auto& side : kSides) {
            const Pixel a{p.x - side[0], p.y - side[1]};
            const Pixel b{p.x + side[0], p.y + side[1]};
            if (a.x < 0 || b.x < 0 || a.x >= kPictureWidth || b.x >= kPictureWidth || a.y < 0 ||
                b.y < 0 || a.y >= kPictureHeight || b.y >= kPictureHeight) {
                continue;
            }
            const std::size_t oa = offset_of(a);
            const std::size_t ob = offset_of(b);
            if (s.roles[oa] != kDraw || s.roles[ob] != kDraw || s.keys[oa] != s.keys[ob] ||
                s.keys[oa] == s.keys[at]) {
                continue;
            }
            crossings.emplace_back(s.colour_of[s.keys[at]], s.colour_of[s.keys[oa]]);
        }
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i < crossings.size();) {
        std::size_t j = i;
        while (j < crossings.size() && crossings[j] == crossings[i]) ++j;
        s.colours[crossings[i].first].over.emplace_back(crossings[i].second,
                                                        static_cast<std::uint32_t>(j - i));
        i = j;
    }
}

// The colour's lines and pens may run over its own pixels, and over pixels that other colours'
// lines draw later.
void write_colour_lines(Writer& w, PassState& s, Colour& c, TraceSpace& space) {
    for (std::uint32_t waiting : c.needed_by) --s.colours[waiting].waiting_for;
    if (c.drawn.empty()) return;
    use_colours(w, s.pass, c.key);
    // `may_cover` is `redrawn_later` between colours.
    for (const auto* own : {&c.drawn, &c.kept}) {
        for (std::uint32_t at : *own) s.may_cover[at] = kCoverable;
    }
    for (std::uint32_t at : c.filled) s.may_cover[at] = kOwnToFill;
    trace_and_write_lines(w, {s.may_cover, c.drawn}, space);
    for (const auto* own : {&c.drawn, &c.kept, &c.filled}) {
        for (std::uint32_t at : *own) s.may_cover[at] = 0;
    }
    for (std::uint32_t at : c.drawn) s.redrawn_later[at] = 0;
}

// One fill for each piece of the colour's area that is still blank.
void write_colour_fills(Writer& w, PassState& s, Colour& c, std::vector<std::uint8_t>& seen) {
    c.fills_done = true;
    if (c.filled.empty()) return;
    std::vector<Pixel>& seeds = s.seeds;
    std::vector<std::uint32_t>& stack = s.stack;
    seeds.clear();
    const std::uint8_t blank = s.blank;
    auto open = [&](std::size_t at) {
        return !seen[at] && s.keys[at] == c.key && s.roles[at] == kFill &&
               tested(s, w.drawing.screens, at) == blank;
    };
    for (std::uint32_t start : c.filled) {
        if (!open(start)) continue;
        seeds.push_back(pixel_at(start));
        seen[start] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::uint32_t at = stack.back();
            stack.pop_back();
            for_each_neighbour(at, [&](std::size_t n) {
                if (open(n)) {
                    seen[n] = 1;
                    stack.push_back(static_cast<std::uint32_t>(n));
                }
            });
        }
    }
    use_colours(w, s.pass, c.key);
    write_fills(w, seeds);
}

bool is_erasing(const PassState& s, const Colour& c) {
    switch (s.pass) {
        case Pass::visual_and_priority:
            return (c.key >> 8) == s.blank;
        case Pass::visual_only:
        case Pass::priority_only:
            break;
    }
    return c.key == s.blank;
}

// The order of the colours' lines (the blank colour's left out), keeping as many crossings as
// can be kept: at each crossing the colour beneath comes first, and crossings that disagree
// cannot all be kept. First, repeatedly, the colour most beneath the colours still to come: by
// the crossings where it lies under them less those where it lies over them. Then each colour
// is moved to the place where the fewest crossings are broken, while that helps.
std::vector<std::uint32_t> order_colours(const PassState& s) {
    std::vector<std::uint32_t> order;
    const std::size_t n = s.colours.size();
    // beneath[l * n + u]: crossings where colour l lies under colour u.
    std::vector<std::uint32_t> beneath(n * n, 0);
    std::vector<std::int64_t> balance(n, 0);  // under less above, of the colours left
    std::vector<std::uint8_t> placed(n, 0);
    for (std::size_t u = 0; u < n; ++u) {
        for (const auto& [l, count] : s.colours[u].over) {
            beneath[l * n + u] += count;
            balance[u] += count;
            balance[l] -= count;
        }
    }
    for (std::size_t c = 0; c < n; ++c) placed[c] = is_erasing(s, s.colours[c]);
    for (;;) {
        std::size_t next = n;
        for (std::size_t c = 0; c < n; ++c) {
            if (!placed[c] && (next == n || balance[c] < balance[next])) next = c;
        }
        if (next == n) break;
        placed[next] = 1;
        order.push_back(static_cast<std::uint32_t>(next));
        for (std::size_t c = 0; c < n; ++c) {
            // Crossings with `next` are settled: `next` goes first.
            balance[c] -= beneath[next * n + c];
            balance[c] += beneath[c * n + next];
        }
    }
    // A colour moved one place earlier, past `y`, keeps the crossings where it lies under y
    // and breaks those where it lies over y; later, the other way round.
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round) {
        bool moved = false;
        for (std::size_t p = 0; p < order.size(); ++p) {
            const std::uint32_t x = order[p];
            std::int64_t change = 0;
            std::int64_t best = 0;
            std::size_t best_place = p;
            for (std::size_t q = p; q-- > 0;) {
                const std::uint32_t y = order[q];
                change += static_cast<std::int64_t>(beneath[y * n + x]) - beneath[x * n + y];
                if (change < best) {
                    best = change;
                    best_place = q;
                }
            }
            change = 0;
            for (std::size_t q = p + 1; q < order.size(); ++q) {
                const std::uint32_t y = order[q];
                change += static_cast<std::int64_t>(beneath[x * n + y]) - beneath[y * n + x];
                if (change < best) {
                    best = change;
                    best_place = q;
                }
            }
            if (best_place == p) continue;
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(p));
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(best_place), x);
            moved = true;
        }
        if (!moved) break;
    }
    return order;
}

// The colours' lines in the order order_colours gives; a colour whose fills wait for no other
// colour's lines fills straight after its own, keeping one colour change for both, the others
// fill once all lines are drawn. Lines in the blank colour come last, as they would open walls.
void write_colours(Writer& w, PassState& s, TraceSpace& space) {
    std::vector<std::uint8_t>& seen = s.seen;
    seen.resize(kPicturePixels, 0);
    s.redrawn_later.resize(kPicturePixels, 0);
    s.may_cover.resize(kPicturePixels, 0);
    for (const std::uint32_t at : s.changing) {
        if (s.roles[at] == kDraw) s.redrawn_later[at] = s.may_cover[at] = kCoverable;
    }
    for (const std::uint32_t index : order_colours(s)) {
        Colour& c = s.colours[index];
        write_colour_lines(w, s, c, space);
        if (c.waiting_for == 0) write_colour_fills(w, s, c, seen);
    }
    // The fills left, by their colours: those that share a screen's colour follow each other.
    std::vector<Colour*> left;
    for (Colour& c : s.colours) {
        if (!c.fills_done && !is_erasing(s, c)) left.push_back(&c);
    }
    std::sort(left.begin(), left.end(),
              [](const Colour* a, const Colour* b) { return a->key < b->key; });
    for (Colour* c : left) write_colour_fills(w, s, *c, seen);
    for (Colour& c : s.colours) {
        if (is_erasing(s, c)) write_colour_lines(w, s, c, space);
    }
}

void clear_rows(PassState& s) {
    const auto first = static_cast<std::ptrdiff_t>(s.first);
    const auto last = static_cast<std::ptrdiff_t>(s.last);
    for (const std::uint32_t at : s.changing) {
        s.roles[at] = kLeave;
        s.area[at] = kNone;
    }
    for (auto* table : {&s.redrawn_later, &s.may_cover, &s.seen}) {
        std::fill(table->begin() + first, table->begin() + last, 0);
    }
}

}  // namespace

void encode_pass(Writer& w, const PictureScreens& target, Pass pass, EncodeSpace& space) {
    const bool visual = tests_visual(pass);
    const auto& wanted = visual ? target.visual : target.priority;
    const auto& is = visual ? w.drawing.screens.visual : w.drawing.screens.priority;
    if (wanted == is) return;
    std::size_t first = 0;
    while (wanted[first] == is[first]) ++first;
    std::size_t last = kPicturePixels;
    while (wanted[last - 1] == is[last - 1]) --last;
    first -= first % kPictureWidth;
    last += (kPictureWidth - last % kPictureWidth) % kPictureWidth;
    PassSpace& p = space.pass;
    PassState s{pass,
                target,
                w.drawing.screens,
                static_cast<std::uint8_t>(visual ? 15 : 4),
                first,
                last,
                p.keys,
                p.roles,
                p.area,
                p.area_size,
                p.colour_of,
                p.redrawn_later,
                p.may_cover,
                p.seen,
                p.stack,
                p.seeds,
                p.waits,
                p.changing,
                p.spare_lists,
                {}};
    assign_roles(s);
    find_areas(s);
    choose_walls(s);
    gather_colours(s);
    find_crossings(s);
    write_colours(w, s, space.trace);
    for (Colour& c : s.colours) {
        s.colour_of[c.key] = kNone;
        for (auto* list : {&c.drawn, &c.filled, &c.kept}) s.spare_lists.push_back(std::move(*list));
    }
    clear_rows(s);
}

}  // namespace agidata::picture
