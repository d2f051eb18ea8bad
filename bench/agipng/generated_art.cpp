#include "bench/agipng/generated_art.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace bench {

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Art {
    std::mt19937 random;
    Bytes bytes;

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    void put(int value) { bytes.push_back(static_cast<std::uint8_t>(value)); }
};

void colours(Art& a, int visual, int priority) {
    a.put(0xF0);
    a.put(visual);
    a.put(0xF2);
    a.put(priority);
}

struct Centre {
    int x;
    int y;
};

Centre somewhere(Art& a) {
    return {a.between(10, 150), a.between(10, 158)};
}

// A closed outline around `c`, its points at rising angles so that `c` lies inside, then a
// fill from `c` in another colour: an object of the scene.
void object(Art& a, Centre c) {
    colours(a, a.below(2) ? 0 : a.below(15), a.between(5, 14));
    a.put(0xF6);
    const int points = a.between(6, 30);
    const int radius = a.between(4, 40);
    int first_x = 0;
    int first_y = 0;
    for (int i = 0; i <= points; ++i) {
        const double angle = 6.2831853 * (i % points) / points;
        const double r = radius * (0.6 + 0.4 * (a.below(100) / 100.0));
        const int x = std::clamp(c.x + static_cast<int>(r * std::cos(angle)), 0, 159);
        const int y = std::clamp(c.y + static_cast<int>(r * 1.2 * std::sin(angle)), 0, 167);
        if (i == 0) {
            first_x = x;
            first_y = y;
        }
        a.put(i == points ? first_x : x);
        a.put(i == points ? first_y : y);
    }
    colours(a, a.below(15), a.between(5, 14));
    a.put(0xF8);
    a.put(c.x);
    a.put(c.y);
}

// A line across the screen, gently rising and falling, and a fill below it: sky and ground.
void horizon(Art& a) {
    colours(a, a.below(15), a.between(4, 14));
    a.put(0xF6);
    int y = a.between(20, 160);
    for (int x = 0; x < 160; x += a.between(6, 20)) {
        a.put(x);
        a.put(y);
        y = std::clamp(y + a.between(-6, 6), 0, 167);
    }
    a.put(159);
    a.put(y);
    colours(a, a.below(15), a.between(4, 14));
    a.put(0xF8);
    a.put(a.below(160));
    a.put(std::min(167, y + a.between(1, 8)));
}

// Detail: short relative lines near `c`.
void detail(Art& a, Centre c) {
    colours(a, a.below(15), a.between(5, 14));
    a.put(0xF7);
    a.put(c.x);
    a.put(c.y);
    for (int n = a.between(4, 20); n > 0; --n) {
        // Steps of -6..7 across and -7..7 down, coded as the format codes them.
        const int dx = a.between(0, 13);
        const int dy = a.between(0, 15);
        a.put((dx <= 7 ? dx : dx + 1) << 4 | dy);
    }
}

// A box or steps near `c`, by corners.
void corners(Art& a, Centre c) {
    colours(a, a.below(15), a.between(5, 14));
    a.put(a.below(2) ? 0xF4 : 0xF5);
    a.put(c.x);
    a.put(c.y);
    for (int n = a.between(4, 12), turn = 0; n > 0; --n, ++turn) {
        a.put(turn % 2 ? std::clamp(c.y + a.between(-15, 15), 0, 167)
                       : std::clamp(c.x + a.between(-10, 10), 0, 159));
    }
}

// Foliage: splatter plots around `c`.
void pen_plots(Art& a, Centre c) {
    colours(a, a.below(15), a.between(5, 14));
    a.put(0xF9);
    a.put(0x20 | (a.below(4) ? 0 : 0x10) | a.between(1, 7));
    a.put(0xFA);
    for (int n = a.between(10, 40); n > 0; --n) {
        a.put(a.below(0xF0) & 0xFE);
        a.put(std::clamp(c.x + a.between(-12, 12), 0, 159));
        a.put(std::clamp(c.y + a.between(-12, 12), 0, 167));
    }
}

// One cel: width, height, transparent colour, then the rows as runs.
Bytes cel_bytes(Art& a, int loop) {
    const int width = a.between(12, 40);
    const int height = a.between(12, 40);
    const int transparent = a.below(2) ? 15 : 0;
    Bytes cel = {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height),
                 static_cast<std::uint8_t>(transparent | 0x80 | loop << 4)};
    const int colour_count = a.between(3, 6);
    int palette[6];
    for (int& c : palette) {
        do c = a.below(16);
        while (c == transparent);
    }
    for (int y = 0; y < height; ++y) {
        // A rounded figure: each row an ellipse's span, in bands of a few colours.
        const double t = (y + 0.5) / height * 2 - 1;
        const int half = static_cast<int>(width / 2.0 * std::sqrt(std::max(0.0, 1 - t * t)));
        int x = width / 2 - half;
        const int end = width / 2 + half;
        auto run = [&](int colour, int count) {
            while (count > 0) {
                const int n = std::min(count, 15);
                cel.push_back(static_cast<std::uint8_t>(colour << 4 | n));
                count -= n;
            }
        };
        run(transparent, x);
        while (x < end) {
            const int n = std::min(end - x, a.between(2, 9));
            run(palette[a.below(colour_count)], n);
            x += n;
        }
        cel.push_back(0);
    }
    return cel;
}

}  // namespace

std::vector<std::uint8_t> generated_picture(std::uint32_t seed, std::size_t size) {
    Art a{std::mt19937(seed), {}};
    a.bytes.reserve(size + 256);
    // Objects first, each outlined and filled while its inside is still white, with their
    // details; then the horizons that fill what is left.
    while (a.bytes.size() < size * 8 / 10) {
        const Centre c = somewhere(a);
        object(a, c);
        const int pick = a.below(6);
        if (pick == 0) detail(a, c);
        if (pick == 1) corners(a, c);
        if (pick == 2) pen_plots(a, c);
    }
    while (a.bytes.size() < size) horizon(a);
    a.put(0xFF);
    return a.bytes;
}

std::vector<std::uint8_t> generated_view(std::uint32_t seed) {
    Art a{std::mt19937(seed), {}};
    constexpr int kLoops = 4;
    constexpr int kCels = 6;
    constexpr std::size_t kLoopHeader = 1 + 2 * kCels;
    // Header, loop offsets, then the four loop headers, then the cels of loops 0 and 1.
    const std::size_t first_loop = 5 + 2 * kLoops;
    std::vector<Bytes> cels;
    for (int loop = 0; loop < 2; ++loop) {
        for (int c = 0; c < kCels; ++c) cels.push_back(cel_bytes(a, loop));
    }
    Bytes& out = a.bytes;
    out = {0x01, 0x01, kLoops, 0x00, 0x00};
    for (int loop = 0; loop < kLoops; ++loop) {
        const std::size_t at = first_loop + kLoopHeader * static_cast<std::size_t>(loop);
        out.push_back(static_cast<std::uint8_t>(at));
        out.push_back(static_cast<std::uint8_t>(at >> 8));
    }
    std::vector<std::size_t> cel_at;
    std::size_t at = first_loop + kLoopHeader * kLoops;
    for (const Bytes& cel : cels) {
        cel_at.push_back(at);
        at += cel.size();
    }
    for (int loop = 0; loop < kLoops; ++loop) {
        const std::size_t loop_at = first_loop + kLoopHeader * static_cast<std::size_t>(loop);
        out.push_back(kCels);
        for (int c = 0; c < kCels; ++c) {
            const std::size_t relative =
                cel_at[static_cast<std::size_t>((loop % 2) * kCels + c)] - loop_at;
            out.push_back(static_cast<std::uint8_t>(relative));
            out.push_back(static_cast<std::uint8_t>(relative >> 8));
        }
    }
    for (const Bytes& cel : cels) out.insert(out.end(), cel.begin(), cel.end());
    return out;
}

}  // namespace bench
