// Tracing one colour's pixels that must be drawn into polylines. From a pixel at the end of a
// chain the chain is followed, pixel by pixel, and the next point is the farthest pixel of it
// that one line from the current point draws exactly (the corner where an artist's line
// turned); where the chain ends, a short line over pixels that may be covered jumps to the
// nearest needed pixel, the one that draws the most needed pixels for each byte it costs.
// Pixels left alone are pen plots.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "agidata/picture_encoding.h"

namespace agidata::picture {

namespace {

constexpr std::uint32_t kNoPixel = 0xFFFFFFFF;

// How far from the current point a jump looks, each way.
constexpr int kReach = 10;
// How far a chain is followed from the current point.
constexpr std::size_t kChainLength = 96;
// How far (across and down) a chain must have gone before its way from the start tells where
// it goes on.
constexpr int kKnownWay = 4;
// How many needed pixels off a straight run it may pass by.
constexpr int kMostSkipped = 2;
// How many farther pixels of the chain are tried after a line stops drawing it exactly.
constexpr std::size_t kTriesPastAMiss = 6;

struct Candidate {
    Pixel to{};
    int gain = 0;  // needed pixels the line draws
    int cost = 2;  // bytes of the step: 1 when a relative or corner step can take it
};

bool better(const Candidate& a, const Candidate& b) {
    // a.gain / a.cost > b.gain / b.cost, then the cheaper step.
    const int left = a.gain * b.cost;
    const int right = b.gain * a.cost;
    if (left != right) return left > right;
    return a.cost < b.cost;
}

// The needed pixels that the line from `from` to `to` draws, or -1 when it runs over a pixel
// of another colour.
int line_gain(const LineJob& job, const std::vector<std::uint8_t>& need, Pixel from, Pixel to) {
    int gain = 0;
    const bool inside = walk_line(from.x, from.y, to.x, to.y, [&](std::size_t at) {
        if (!job.may_cover[at]) return false;
        gain += need[at];
        return true;
    });
    return inside ? gain : -1;
}

Candidate candidate(const LineJob& job, const std::vector<std::uint8_t>& need, Pixel from,
                    Pixel to) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const bool one_byte = (dx >= -6 && dx <= 7 && dy >= -7 && dy <= 7) || dx == 0 || dy == 0;
    return {to, line_gain(job, need, from, to), one_byte ? 1 : 2};
}

std::optional<Candidate> best_next_point(const LineJob& job, const std::vector<std::uint8_t>& need,
                                         Pixel from) {
    std::optional<Candidate> best;
    const int top = std::max(0, from.y - kReach);
    const int bottom = std::min(kPictureHeight - 1, from.y + kReach);
    const int left = std::max(0, from.x - kReach);
    const int right = std::min(kPictureWidth - 1, from.x + kReach);
    for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* row = need.data() + static_cast<std::size_t>(y) * kPictureWidth;
        for (int x = left; x <= right; ++x) {
            if (!row[x]) continue;
            const int dx = x - from.x;
            const int dy = y - from.y;
            const bool one_byte =
                (dx >= -6 && dx <= 7 && dy >= -7 && dy <= 7) || dx == 0 || dy == 0;
            const int cost = one_byte ? 1 : 2;
            // A line draws at most one pixel a step past its start: when even that many could
            // not beat the best found, its pixels need not be walked.
            if (best && !better({{x, y}, std::max(std::abs(dx), std::abs(dy)), cost}, *best)) {
                continue;
            }
            const int gain = line_gain(job, need, from, {x, y});
            if (gain <= 0) continue;
            const Candidate c{{x, y}, gain, cost};
            if (!best || better(c, *best)) best = c;
        }
    }
    return best;
}

// Calls `visit(neighbour, dx, dy)` for each of the up to eight neighbours of `p` on the screen.
template <typename Visit>
void for_each_neighbour(Pixel p, Visit&& visit) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = p.x + dx;
            const int y = p.y + dy;
            if ((dx || dy) && x >= 0 && x < kPictureWidth && y >= 0 && y < kPictureHeight) {
                visit(Pixel{x, y}, dx, dy);
            }
        }
    }
}

// Follows the chain of needed pixels from `from`, each step to the needed neighbour (of eight)
// not yet on the chain that turns least from the step before.
void follow_chain(TraceSpace& space, Pixel from) {
    std::vector<std::uint32_t>& chain = space.chain;
    chain.clear();
    ++space.stamp;
    space.on_chain[offset_of(from)] = space.stamp;
    space.chain_index[offset_of(from)] = 0;
    Pixel at = from;
    int last_dx = 0;
    int last_dy = 0;
    while (chain.size() < kChainLength) {
        int best_turn = std::numeric_limits<int>::min();
        Pixel next{-1, -1};
        // The chain's way so far, from its start: where two chains cross, the one that keeps
        // nearest to it goes on straight. Each step of a digital line turns, so for the first
        // steps only the last one tells the way.
        const int way_x = at.x - from.x;
        const int way_y = at.y - from.y;
        const bool way_known = std::abs(way_x) + std::abs(way_y) >= kKnownWay;
        for_each_neighbour(at, [&](Pixel n, int dx, int dy) {
            const std::size_t o = offset_of(n);
            if (!space.need[o] || space.on_chain[o] == space.stamp) return;
            int turn = 0;
            if (way_known) {
                // Off the way (the cross product, scaled by the way's length), then ahead.
                const int off = std::abs((n.x - from.x) * way_y - (n.y - from.y) * way_x);
                turn = -8 * off + (dx * way_x + dy * way_y);
            } else {
                // Straight on scores highest; a side step (four neighbours) before a diagonal.
                turn = 4 * (dx * last_dx + dy * last_dy) - (dx && dy ? 1 : 0);
            }
            if (turn > best_turn) {
                best_turn = turn;
                next = n;
            }
        });
        if (next.x < 0) break;
        last_dx = next.x - at.x;
        last_dy = next.y - at.y;
        at = next;
        space.on_chain[offset_of(at)] = space.stamp;
        chain.push_back(static_cast<std::uint32_t>(offset_of(at)));
        space.chain_index[offset_of(at)] = static_cast<std::uint32_t>(chain.size());
    }
}

// Whether the line from `from` to `to` runs only over pixels that may be covered and draws
// every pixel of the chain up to `to` (the first `count` pixels of it).
bool draws_chain(const LineJob& job, const TraceSpace& space, Pixel from, Pixel to,
                 std::size_t count) {
    // The line's pixels on the chain must be the start and the first `count` of the chain,
    // each once (a line does not come back).
    std::size_t on_chain = 0;
    const bool inside = walk_line(from.x, from.y, to.x, to.y, [&](std::size_t at) {
        if (!job.may_cover[at]) return false;
        if (space.on_chain[at] == space.stamp) {
            if (space.chain_index[at] > count) return false;
            ++on_chain;
        }
        return true;
    });
    return inside && on_chain == count + 1;
}

// The farthest pixel of the chain from `from` that one line draws the chain up to.
std::optional<Pixel> along_chain(const LineJob& job, TraceSpace& space, Pixel from) {
    follow_chain(space, from);
    std::optional<Pixel> best;
    std::size_t misses = 0;
    for (std::size_t k = 0; k < space.chain.size() && misses <= kTriesPastAMiss; ++k) {
        const Pixel to = pixel_at(space.chain[k]);
        if (draws_chain(job, space, from, to, k + 1)) {
            best = to;
            misses = 0;
        } else {
            ++misses;
        }
    }
    return best;
}

void mark_drawn(std::vector<std::uint8_t>& need, Pixel from, Pixel to) {
    walk_line(from.x, from.y, to.x, to.y, [&](std::size_t at) {
        need[at] = 0;
        return true;
    });
}

// Needed neighbours (of eight) of a pixel: a chain's end has at most one.
int needed_neighbours(const std::vector<std::uint8_t>& need, Pixel p) {
    int count = 0;
    for_each_neighbour(p, [&](Pixel n, int, int) { count += need[offset_of(n)]; });
    return count;
}

// The pixels the polyline draws, in order, each marked when it was needed; the points are on
// the path.
void add_to_path(TraceSpace& space, Pixel from, Pixel to) {
    bool first = true;
    walk_line(from.x, from.y, to.x, to.y, [&](std::size_t at) {
        if (!first) space.path.push_back({static_cast<std::uint32_t>(at), space.need[at] != 0});
        first = false;
        return true;
    });
}

// Follows a path pixel by pixel from its first pixel and tells, at each pixel, whether one line
// from the first pixel to it can draw every needed pixel of the path so far, but for at most
// kMostSkipped that do not fit (where another line crosses or touches it), which are left to
// the lines traced after. A line of n steps along its longer axis moves the shorter one by
// floor(k * m / n + 1/2) at step k (m the shorter distance), so each needed pixel bounds the
// slope m / n from both sides; the line to a pixel can do while its own slope lies within all
// the bounds met. (Whether it runs only over pixels that may be covered is for the caller to
// see.) `longer` is 0 when the line runs across, 1 when down.
struct StraightRun {
    int longer;
    Pixel first{};
    int last_step = 0;  // of the last needed pixel taken
    int direction = 0;  // of the longer axis, +1 or -1
    int side = 0;       // of the shorter axis, once it moved
    int low_num = -1;   // slope >= low_num / low_den
    int low_den = 1;
    int high_num = 1 << 20;  // slope < high_num / high_den
    int high_den = 1;
    bool broken = false;
    // Needed pixels off the line passed by (where another line crosses or touches the run),
    // left for other lines to draw.
    int skipped = 0;

    // Breaks the run at a needed pixel that does not fit it, or passes it by while few have been.
    bool misfit(bool needed) {
        if (!needed) return false;
        if (skipped < kMostSkipped) {
            ++skipped;
            return false;
        }
        broken = true;
        return false;
    }

    bool take(Pixel p, bool needed) {
        if (broken) return false;
        const int along = longer == 0 ? p.x - first.x : p.y - first.y;
        int across = longer == 0 ? p.y - first.y : p.x - first.x;
        if (direction == 0) {
            if (along == 0) return broken = needed, false;
            direction = along < 0 ? -1 : 1;
        }
        const int steps = along * direction;
        if (steps < last_step || (needed && steps == last_step)) return misfit(needed);
        const int sign = across < 0 ? -1 : 1;
        if (across != 0 && side != 0 && sign != side) return misfit(needed);
        across = std::abs(across);
        if (across > steps) return misfit(needed);
        if (needed) {
            // (2 * across - 1) / (2 * steps) <= slope < (2 * across + 1) / (2 * steps).
            int new_low_num = low_num;
            int new_low_den = low_den;
            int new_high_num = high_num;
            int new_high_den = high_den;
            if ((2 * across - 1) * low_den > low_num * 2 * steps) {
                new_low_num = 2 * across - 1;
                new_low_den = 2 * steps;
            }
            if ((2 * across + 1) * high_den < high_num * 2 * steps) {
                new_high_num = 2 * across + 1;
                new_high_den = 2 * steps;
            }
            if (new_low_num * new_high_den >= new_high_num * new_low_den) return misfit(true);
            last_step = steps;
            if (across != 0) side = sign;
            low_num = new_low_num;
            low_den = new_low_den;
            high_num = new_high_num;
            high_den = new_high_den;
        }
        // The line to p has the slope across / steps; one whose two distances are equal runs
        // across.
        if (longer == 1 && across == steps) return false;
        return across * low_den >= low_num * steps && across * high_den < high_num * steps;
    }
};

// Which pixels the line from one point to another draws, as walk_line does, without walking
// it: the longer axis steps once a pixel, and after k steps of n the shorter one (m long) has
// stepped floor((n / 2 + k * m) / n) times.
struct LineShape {
    Pixel from;
    int sx;
    int sy;
    bool x_longer;
    int n;
    int m;

    LineShape(Pixel a, Pixel b) : from(a), sx(b.x >= a.x ? 1 : -1), sy(b.y >= a.y ? 1 : -1) {
        const int dx = std::abs(b.x - a.x);
        const int dy = std::abs(b.y - a.y);
        x_longer = dx >= dy;
        n = x_longer ? dx : dy;
        m = x_longer ? dy : dx;
    }
    bool draws(Pixel p) const {
        const int ox = (p.x - from.x) * sx;
        const int oy = (p.y - from.y) * sy;
        const int k = x_longer ? ox : oy;
        const int j = x_longer ? oy : ox;
        if (k < 0 || k > n) return false;
        const int t = n / 2 + k * m;
        return n == 0 ? j == 0 : j * n <= t && t < (j + 1) * n;
    }
};

// Whether the line from path[a] to path[b] draws every needed pixel of the path strictly between
// them and runs only over pixels that may be covered. The tables are simplify_polyline's.
bool step_draws(const LineJob& job, const TraceSpace& space, std::size_t a, std::size_t b) {
    const std::vector<PathPixel>& path = space.path;
    const std::vector<Pixel>& at = space.path_points;
    if (space.passed_again_before[b] != space.passed_again_before[a + 1]) return false;
    const Pixel from = at[a];
    const Pixel to = at[b];
    // Most lines that draw the path lie along it pixel for pixel: such a line runs over nothing
    // but the path, and needs no other look when every pixel of the path there may be covered.
    if (space.uncoverable_before[b + 1] == space.uncoverable_before[a]) {
        std::size_t k = a;
        const bool along = walk_line(from.x, from.y, to.x, to.y,
                                     [&](std::size_t o) { return k <= b && path[k++].at == o; });
        if (along && k == b + 1) return true;
    }
    const LineShape line(from, to);
    for (std::size_t k = a + 1; k < b; ++k) {
        if (path[k].needed && !line.draws(at[k])) return false;
    }
    return walk_line(from.x, from.y, to.x, to.y,
                     [&](std::size_t o) { return job.may_cover[o] != 0; });
}

// A cheaper choice of points along the path the greedy polyline draws: a dynamic programme
// over the path's pixels, in the same forms as write_lines, where a step from one pixel to a
// later one may be taken when its line runs only over pixels that may be covered and draws
// every needed pixel of the path between them. Gives the points in `space.points`, or leaves
// them when nothing cheaper is found.
void simplify_polyline(const LineJob& job, TraceSpace& space) {
    constexpr std::size_t kLongestStep = 40;
    // A path bends: a longer step may draw it again after shorter ones failed.
    constexpr int kMissesPastAStep = 10;
    constexpr int kNever = 1 << 28;
    const std::vector<PathPixel>& path = space.path;
    const std::size_t n = path.size();
    if (n < 3) return;
    ++space.stamp;
    for (std::size_t i = 0; i < n; ++i) {
        space.on_chain[path[i].at] = space.stamp;
        space.chain_index[path[i].at] = static_cast<std::uint32_t>(i);
    }
    // needed_before[i]: needed pixels among path[0..i). A needed pixel that the path passes
    // again later counts under its last place, where it is not needed: no step over it draws
    // it as needed, so `passed_again_before` counts those apart. `uncoverable_before`: pixels
    // of the path that may not be covered.
    std::vector<std::uint32_t>& needed_before = space.needed_before;
    std::vector<std::uint32_t>& passed_again_before = space.passed_again_before;
    std::vector<std::uint32_t>& uncoverable_before = space.uncoverable_before;
    std::vector<Pixel>& at = space.path_points;
    needed_before.assign(n + 1, 0);
    passed_again_before.assign(n + 1, 0);
    uncoverable_before.assign(n + 1, 0);
    at.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        at[i] = pixel_at(path[i].at);
        needed_before[i + 1] = needed_before[i] + path[i].needed;
        passed_again_before[i + 1] =
            passed_again_before[i] + (path[i].needed && space.chain_index[path[i].at] != i);
        uncoverable_before[i + 1] = uncoverable_before[i] + (job.may_cover[path[i].at] == 0);
    }
    enum Form : int { kAbsolute, kRelative, kAcross, kDown, kForms };
    std::vector<std::array<int, kForms>>& cost = space.cost;
    std::vector<std::array<std::uint32_t, kForms>>& back = space.back;
    cost.assign(n, {kNever, kNever, kNever, kNever});
    back.assign(n, {0, 0, 0, 0});
    // A command starts at path[0] (3 bytes); state kForms - 1 + 1 marks "no command yet".
    std::vector<int>& best_at = space.best_at;
    best_at.assign(n, kNever);
    best_at[0] = 0;
    for (std::size_t a = 0; a + 1 < n; ++a) {
        if (a > 0) best_at[a] = *std::min_element(cost[a].begin(), cost[a].end());
        if (best_at[a] >= kNever) continue;
        const Pixel from = at[a];
        // `came` packs where the step came from and in which form: a * 8 + form, + 4 for a step
        // that starts a new command there.
        const int start = best_at[a] + 3;
        const auto from_a = static_cast<std::uint32_t>(a * 8);
        // Offers the step from a to b, or with `apply` false only tells whether any of its
        // offers would lower a cost: a step that would not need not be checked.
        auto offer_step = [&](std::size_t b, int dx, int dy, bool apply, int extra = 0) {
            bool lowers = false;
            auto offer = [&](int form, int value, std::uint32_t came) {
                value += extra;
                if (value < cost[b][form]) {
                    lowers = true;
                    if (apply) {
                        cost[b][form] = value;
                        back[b][form] = came;
                    }
                }
            };
            offer(kAbsolute, start + 2, from_a + 4 + kAbsolute);
            if (cost[a][kAbsolute] < kNever)
                offer(kAbsolute, cost[a][kAbsolute] + 2, from_a + kAbsolute);
            if (dx >= -6 && dx <= 7 && dy >= -7 && dy <= 7) {
                offer(kRelative, start + 1, from_a + 4 + kRelative);
                if (cost[a][kRelative] < kNever)
                    offer(kRelative, cost[a][kRelative] + 1, from_a + kRelative);
            }
            if (dx != 0 && dy == 0) {
                offer(kAcross, start + 1, from_a + 4 + kDown);
                if (cost[a][kDown] < kNever) offer(kAcross, cost[a][kDown] + 1, from_a + kDown);
            }
            if (dy != 0 && dx == 0) {
                offer(kDown, start + 1, from_a + 4 + kAcross);
                if (cost[a][kAcross] < kNever) offer(kDown, cost[a][kAcross] + 1, from_a + kAcross);
            }
            return lowers;
        };
        // `misses` counts the steps since the last that draws the path, the unchecked ones in
        // `put_off` among them; when it reaches the limit, those are checked from the last back
        // to the first that draws, which gives the true count.
        int misses = 0;
        std::array<std::uint32_t, kLongestStep> put_off{};
        std::size_t put_off_count = 0;
        for (std::size_t b = a + 1; b < n && b - a <= kLongestStep; ++b) {
            if (misses >= kMissesPastAStep) {
                while (put_off_count > 0) {
                    const std::size_t last = put_off[--put_off_count];
                    if (step_draws(job, space, a, last)) {
                        misses = static_cast<int>(b - 1 - last);
                        put_off_count = 0;
                    }
                }
                if (misses >= kMissesPastAStep) break;
            }
            const Pixel to = at[b];
            const int dx = to.x - from.x;
            const int dy = to.y - from.y;
            // A line sets one pixel a step and one more: too short for the needed pixels
            // between, it need not be walked.
            const std::uint32_t needed_between = needed_before[b] - needed_before[a + 1];
            if (needed_between >
                static_cast<std::uint32_t>(std::max(std::abs(dx), std::abs(dy))) + 1) {
                ++misses;
                continue;
            }
            if (!offer_step(b, dx, dy, false)) {
                put_off[put_off_count++] = static_cast<std::uint32_t>(b);
                ++misses;
                continue;
            }
            if (!step_draws(job, space, a, b)) {
                ++misses;
                continue;
            }
            misses = 0;
            put_off_count = 0;
            offer_step(b, dx, dy, true);
        }
        // Straight runs of any length, as an artist's long lines make: the farthest ends that
        // the needed pixels allow, tried from the farthest.
        constexpr int kLongStepsTried = 6;
        StraightRun across{0, from};
        StraightRun down{1, from};
        std::vector<std::uint32_t>& ends = space.straight_ends;
        ends.clear();
        std::vector<int>& ends_skipped = space.straight_ends_skipped;
        ends_skipped.clear();
        for (std::size_t b = a + 1; b < n && !(across.broken && down.broken); ++b) {
            const Pixel to = at[b];
            const bool straight_across = across.take(to, path[b].needed);
            const bool straight_down = down.take(to, path[b].needed);
            // Each needed pixel passed by costs a plot of its own at worst.
            if (straight_across || straight_down) {
                const int skipped = std::min(straight_across ? across.skipped : kMostSkipped,
                                             straight_down ? down.skipped : kMostSkipped);
                ends.push_back(static_cast<std::uint32_t>(b));
                ends_skipped.push_back(2 * skipped);
            }
        }
        int tried = 0;
        for (std::size_t e = ends.size(); e-- > 0 && tried < kLongStepsTried;) {
            const std::size_t end = ends[e];
            const Pixel to = at[end];
            ++tried;
            const int dx = to.x - from.x;
            const int dy = to.y - from.y;
            // The run's needed pixels lie on the line, even where the path passes a pixel
            // again, but for those passed by: the line must only run over pixels that may be
            // covered.
            if (offer_step(end, dx, dy, false, ends_skipped[e]) &&
                walk_line(from.x, from.y, to.x, to.y,
                          [&](std::size_t o) { return job.may_cover[o] != 0; })) {
                offer_step(end, dx, dy, true, ends_skipped[e]);
            }
        }
    }
    // Back from the end: the points where steps end.
    int f = 0;
    for (int g = 1; g < kForms; ++g) {
        if (cost[n - 1][g] < cost[n - 1][f]) f = g;
    }
    if (cost[n - 1][f] >= kNever) return;
    std::vector<Pixel> points;
    std::size_t b = n - 1;
    while (b > 0) {
        points.push_back(pixel_at(path[b].at));
        const std::uint32_t came = back[b][f];
        const std::size_t a = came / 8;
        if (came % 8 >= 4) {
            // A new command started at a: the form before it is a's cheapest.
            int g = 0;
            for (int h = 1; h < kForms; ++h) {
                if (cost[a][h] < cost[a][g]) g = h;
            }
            f = g;
        } else {
            f = static_cast<int>(came % 8);
        }
        b = a;
    }
    points.push_back(pixel_at(path[0].at));
    std::reverse(points.begin(), points.end());
    // Needed pixels of the path that the new points pass by are needed again, for the lines
    // traced after.
    ++space.stamp;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        walk_line(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, [&](std::size_t at) {
            space.on_chain[at] = space.stamp;
            return true;
        });
    }
    for (const PathPixel& p : path) {
        if (p.needed && space.on_chain[p.at] != space.stamp) space.need[p.at] = 1;
    }
    space.points = std::move(points);
}

// The shortest way (of eight neighbours) from `from` over pixels that may be covered to the
// nearest needed pixel, at most kLongestDetour steps: its pixels in `space.detour`.
bool detour_to_needed(const LineJob& job, TraceSpace& space, Pixel from) {
    constexpr int kLongestDetour = 4;
    ++space.stamp;
    std::vector<std::uint32_t>& queue = space.chain;  // free between chains
    queue.clear();
    queue.push_back(static_cast<std::uint32_t>(offset_of(from)));
    space.on_chain[offset_of(from)] = space.stamp;
    space.chain_index[offset_of(from)] = kNoPixel;
    std::size_t level_end = queue.size();
    int depth = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (i == level_end) {
            if (++depth >= kLongestDetour) return false;
            level_end = queue.size();
        }
        bool found = false;
        for_each_neighbour(pixel_at(queue[i]), [&](Pixel n, int, int) {
            const std::size_t o = offset_of(n);
            if (found || space.on_chain[o] == space.stamp || !job.may_cover[o]) return;
            space.on_chain[o] = space.stamp;
            space.chain_index[o] = queue[i];
            if (space.need[o]) {
                found = true;
                space.detour.clear();
                for (std::uint32_t back = static_cast<std::uint32_t>(o); back != kNoPixel;
                     back = space.chain_index[back]) {
                    space.detour.push_back(pixel_at(back));
                }
                space.detour.pop_back();  // `from` itself
                std::reverse(space.detour.begin(), space.detour.end());
            }
            queue.push_back(static_cast<std::uint32_t>(o));
        });
        if (found) return true;
    }
    return false;
}

void trace_from(Writer& w, const LineJob& job, TraceSpace& space, Pixel start) {
    std::vector<std::uint8_t>& need = space.need;
    space.points.clear();
    space.points.push_back(start);
    space.path.clear();
    space.path.push_back({static_cast<std::uint32_t>(offset_of(start)), true});
    need[offset_of(start)] = 0;
    Pixel at = start;
    for (;;) {
        std::optional<Candidate> next;
        if (const std::optional<Pixel> far = along_chain(job, space, at)) {
            const Candidate c = candidate(job, need, at, *far);
            if (c.gain > 0) next = c;
        }
        if (!next) next = best_next_point(job, need, at);
        if (!next) {
            // Round a corner of pixels that may not be covered: a few one-pixel steps, which
            // the programme below merges, cost less than a new command.
            if (!detour_to_needed(job, space, at)) break;
            for (std::size_t k = 0; k < space.detour.size(); ++k) {
                const Pixel to = space.detour[k];
                add_to_path(space, at, to);
                mark_drawn(need, at, to);
                space.points.push_back(to);
                at = to;
            }
            continue;
        }
        add_to_path(space, at, next->to);
        mark_drawn(need, at, next->to);
        space.points.push_back(next->to);
        at = next->to;
    }
    if (space.points.size() > 2) simplify_polyline(job, space);
    if (space.points.size() == 1) {
        space.single_points.push_back(start);
    } else {
        write_lines(w, space.points);
    }
}

// Where a rectangle pen of size `s` plotted at a point covers the box whose top left pixel is
// (left, top): the point the placement in plot_pen moves back onto that box.
Pixel pen_point_for_box(int left, int top, int s) {
    return {left + (s + 1) / 2, top + s};
}

// Counts of marked pixels over boxes inside one part of the screen, in constant time:
// `sums[(y - top) * stride + x - left]` holds the marked pixels of the part above row y and left
// of column x.
struct BoxCounts {
    std::vector<std::uint32_t>& sums;  // kept by the caller between calls
    int left = 0;
    int top = 0;
    std::size_t stride = 0;

    void count(std::span<const std::uint8_t> marks, int from_x, int from_y, int to_x, int to_y) {
        left = from_x;
        top = from_y;
        stride = static_cast<std::size_t>(to_x - from_x + 2);
        const auto rows = static_cast<std::size_t>(to_y - from_y + 1);
        sums.assign(stride * (rows + 1), 0);
        for (std::size_t y = 0; y < rows; ++y) {
            std::uint32_t row = 0;
            const std::uint8_t* line =
                marks.data() + offset_of({from_x, from_y + static_cast<int>(y)});
            for (std::size_t x = 0; x + 1 < stride; ++x) {
                row += line[x] != 0;
                sums[(y + 1) * stride + x + 1] = sums[y * stride + x + 1] + row;
            }
        }
    }
    // Marked pixels of columns x1..x2, rows y1..y2, all inside the part counted.
    std::uint32_t in(int x1, int y1, int x2, int y2) const {
        auto at = [this](int x, int y) {
            return static_cast<std::size_t>(y - top) * stride + static_cast<std::size_t>(x - left);
        };
        return sums[at(x2 + 1, y2 + 1)] - sums[at(x1, y2 + 1)] - sums[at(x2 + 1, y1)] +
               sums[at(x1, y1)];
    }
    // The same for the pen box of size `s` whose top left pixel is (x, y).
    std::uint32_t box(int x, int y, int s) const { return in(x, y, x + s, y + 2 * s); }
};

// Solid areas that must be drawn (a region recoloured over a finished picture) are plotted
// with the rectangle pen, largest first: at each pixel still needed, the box around it whose
// pixels may all be covered and which holds the most pixels still to colour (needed ones and
// the colour's blank ones, which a box spares a fill and its walls), when that is more than a
// column of it and a sixth of the box (what a line of its own would cost more than the box's
// two bytes for) and a quarter of those are needed. Boxes may overlap.
void plot_rectangles(Writer& w, const LineJob& job, TraceSpace& space) {
    std::vector<std::uint8_t>& need = space.need;
    if (job.needed.size() < 8) return;
    // Outlines, however long, hold no solid block of needed pixels: nothing for a pen.
    const bool solid = std::any_of(job.needed.begin(), job.needed.end(), [&](std::uint32_t at) {
        return at % kPictureWidth + 1 < kPictureWidth && at + kPictureWidth + 1 < kPicturePixels &&
               need[at + 1] && need[at + kPictureWidth] && need[at + kPictureWidth + 1];
    });
    if (!solid) return;
    // The part of the screen around the needed pixels, wide enough for any box at them.
    Pixel low = pixel_at(job.needed.front());
    Pixel high = pixel_at(job.needed.back());
    for (std::uint32_t at : job.needed) {
        low.x = std::min(low.x, pixel_at(at).x);
        high.x = std::max(high.x, pixel_at(at).x);
    }
    low.x = std::max(0, low.x - 7);
    low.y = std::max(0, low.y - 14);
    high.x = std::min(kPictureWidth - 1, high.x + 7);
    high.y = std::min(kPictureHeight - 1, high.y + 14);
    // `want`: 2 for a needed pixel, 1 for a blank one of the colour, 0 when covered.
    std::vector<std::uint8_t>& want = space.want;
    want.resize(kPicturePixels);
    for (int y = low.y; y <= high.y; ++y) {
        for (int x = low.x; x <= high.x; ++x) {
            const std::size_t at = offset_of({x, y});
            want[at] = need[at] ? 2 : job.may_cover[at] == kOwnToFill ? 1 : 0;
        }
    }
    BoxCounts coverable{space.coverable_sums};
    coverable.count(job.may_cover, low.x, low.y, high.x, high.y);
    // Counted once: boxes placed later only clear pixels, so these stay upper bounds.
    BoxCounts wanted{space.wanted_sums};
    wanted.count(want, low.x, low.y, high.x, high.y);
    for (int s = 7; s >= 1; --s) {
        const auto area = static_cast<std::uint32_t>((s + 1) * (2 * s + 1));
        const auto enough =
            static_cast<std::uint32_t>(std::max(2 * s + 2, (s + 1) * (2 * s + 1) / 6));
        space.points.clear();
        // Whether the box whose top left pixel is (left, top) may be covered whole and holds
        // enough wanted pixels: worked out once a size, as the boxes around needed pixels
        // overlap. Boxes only clear pixels, so a box left out never becomes worth it.
        const std::uint32_t stamp = ++space.stamp;
        auto worth_a_look = [&](int left, int top) {
            const std::size_t o = offset_of({left, top});
            if (space.box_seen[o] != stamp) {
                space.box_seen[o] = stamp;
                space.box_ok[o] =
                    coverable.box(left, top, s) == area && wanted.box(left, top, s) >= enough;
            }
            return space.box_ok[o] != 0;
        };
        for (std::uint32_t at : job.needed) {
            if (!need[at]) continue;
            const Pixel p = pixel_at(at);
            // Pixels of every box that holds p, at most: too few, no box.
            const int x1 = std::max(low.x, p.x - s);
            const int y1 = std::max(low.y, p.y - 2 * s);
            const int x2 = std::min(high.x, p.x + s);
            const int y2 = std::min(high.y, p.y + 2 * s);
            if (wanted.in(x1, y1, x2, y2) < enough) continue;
            // The top left pixels of the boxes that hold p.
            const int lefts_end = std::min(p.x, x2 - s);
            const int tops_end = std::min(p.y, y2 - 2 * s);
            std::uint32_t best = 0;
            Pixel best_box{};
            for (int top = y1; top <= tops_end; ++top) {
                for (int left = x1; left <= lefts_end; ++left) {
                    if (!worth_a_look(left, top)) continue;
                    // The counts were taken before boxes cleared some pixels.
                    if (wanted.in(left, top, left + s, top + 2 * s) <= best) continue;
                    std::uint32_t still = 0;
                    std::uint32_t still_needed = 0;
                    for (int y = top; y <= top + 2 * s; ++y) {
                        for (int x = left; x <= left + s; ++x) {
                            const std::uint8_t v = want[offset_of({x, y})];
                            still += v != 0;
                            still_needed += v == 2;
                        }
                    }
                    if (still > best && 4 * still_needed >= still) {
                        best = still;
                        best_box = {left, top};
                    }
                }
            }
            if (best < enough) continue;
            for (int y = best_box.y; y <= best_box.y + 2 * s; ++y) {
                for (int x = best_box.x; x <= best_box.x + s; ++x) {
                    need[offset_of({x, y})] = 0;
                    want[offset_of({x, y})] = 0;
                }
            }
            space.points.push_back(pen_point_for_box(best_box.x, best_box.y, s));
        }
        write_pen_plots(w, static_cast<std::uint8_t>(0x10 | s), space.points);
    }
}

}  // namespace

void trace_and_write_lines(Writer& w, const LineJob& job, TraceSpace& space) {
    // All clear between colours: every needed pixel is drawn before this returns.
    std::vector<std::uint8_t>& need = space.need;
    need.resize(kPicturePixels);
    for (std::uint32_t at : job.needed) need[at] = 1;
    plot_rectangles(w, job, space);
    space.single_points.clear();
    // Chains from their ends first, then what is left (rings have no end).
    for (std::uint32_t at : job.needed) {
        const Pixel p = pixel_at(at);
        if (need[at] && needed_neighbours(need, p) <= 1) trace_from(w, job, space, p);
    }
    // Until none is left: a polyline may pass by pixels that lines after it draw.
    for (bool traced = true; traced;) {
        traced = false;
        for (std::uint32_t at : job.needed) {
            if (!need[at]) continue;
            trace_from(w, job, space, pixel_at(at));
            traced = true;
        }
    }
    // A pixel alone: two bytes as a plot of the one-pixel pen, three as a line of one point.
    // Any pen of size 0 without splatter plots one pixel.
    const std::uint8_t pen = (w.drawing.state.pen & 0x27) == 0 ? w.drawing.state.pen : 0;
    if (space.single_points.size() == 1) {
        write_lines(w, space.single_points);
    } else {
        write_pen_plots(w, pen, space.single_points);
    }
}

}  // namespace agidata::picture
