#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Writes indexed-colour PNG and animated PNG (APNG) files into memory: colour type 3 at bit
// depth 4 (palettes of up to 16 colours) or 8, a tRNS chunk for a transparent index, iTXt texts,
// and the image data deflated through zlib with no row filter.
namespace png {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// One palette index per source pixel, row after row. Each source pixel becomes `across` by
// `down` image pixels. At bit depth 4 only the low four bits of an index are stored.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> pixels;
    int across = 1;
    int down = 1;
};

// The palette (1 to 256 colours) and the one index shown transparent, if any.
struct Palette {
    std::span<const Rgb> colours;
    int transparent = -1;
};

// An iTXt chunk: a Latin-1 keyword of 1 to 79 characters and UTF-8 text, not compressed.
struct Text {
    std::string keyword;
    std::string text;
};

// zlib's deflate settings.
struct DeflateSettings {
    int level = 7;
    int memory_level = 9;
    int strategy = 0;  // Z_DEFAULT_STRATEGY
};

// zlib's state and the buffers, kept from one image to the next so that writing many images
// sets them up once.
struct Workspace;
struct WorkspaceDeleter {
    void operator()(Workspace* workspace) const;
};
using WorkspaceHandle = std::unique_ptr<Workspace, WorkspaceDeleter>;
WorkspaceHandle make_workspace(const DeflateSettings& settings);

// The image width and height after scaling must each lie in 1 .. 2^31 - 1.
// A PNG file of `image`.
std::vector<std::uint8_t> write_png(Workspace& workspace, const IndexedImage& image,
                                    const Palette& palette, std::span<const Text> texts = {});

// An animated PNG of `frames` (all of one size, at least one), each shown `delay_ms`
// milliseconds, looping forever. Every frame covers the whole canvas and replaces what was
// there; the first is also the default image, which viewers without APNG show.
std::vector<std::uint8_t> write_apng(Workspace& workspace, std::span<const IndexedImage> frames,
                                     const Palette& palette, std::uint16_t delay_ms,
                                     std::span<const Text> texts = {});

// The rows of `image` as the PNG data stream holds them before deflate: each row a filter
// byte 0 and the packed indexes. Exposed for benchmarks that compare the deflate alone.
void pack_rows(const IndexedImage& image, int bit_depth, std::vector<std::uint8_t>& rows);

}  // namespace png
