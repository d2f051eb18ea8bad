/*
 * Decodes a PNG held in memory into 16-bit RGBA pixels. read_chunks checks the file's structure
 * and gathers the header, palette, transparency and joined IDAT bytes; read_png then inflates
 * those into one buffer of exactly the expected size. Each pass of that buffer is unfiltered in
 * place, and its samples are widened and put at their place in the image. Helpers report problems
 * as text, where an empty string means success, and read_png passes that text on in the image's
 * error field.
 */
#include "png/png_reader.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace png {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    int colour_type = 0;
    bool interlaced = false;
};

// What the chunks before the image data give.
struct Chunks {
    Header header;
    std::vector<Rgba16> palette;
    bool has_key = false;                // a tRNS colour for grey or RGB images
    std::array<std::uint16_t, 3> key{};  // its samples, as stored
    std::vector<std::uint8_t> data;      // the IDAT chunks' bytes, joined
};

// Big-endian: the bytes 0, 0, 1, 2 give 258. The casts come before the shifts so that a high first
// byte is not shifted into an int's sign bit.
std::uint32_t u32be(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

int channels_of(int colour_type) {
    switch (colour_type) {
        case 2:
            return 3;
        case 4:
            return 2;
        case 6:
            return 4;
        // Grey (0) and indexed (3) pixels have one sample. Unknown types get here too, but
        // valid_depth has refused them before read_png asks.
        default:
            return 1;
    }
}

bool valid_depth(int colour_type, int depth) {
    switch (colour_type) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6:
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}

// Unprintable bytes become '?', so a damaged name can stand in an error message. No name that
// read_chunks looks for contains a '?', so the replacement cannot create a match.
std::string chunk_name(const std::uint8_t* type) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>(type[i]);
        name += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return name;
}

std::string read_header(std::span<const std::uint8_t> data, std::uint32_t max_width,
                        std::uint32_t max_height, Header& header) {
    if (data.size() != 13) return "the IHDR chunk is not 13 bytes long";
    header.width = u32be(data.data());
    header.height = u32be(data.data() + 4);
    header.depth = data[8];
    header.colour_type = data[9];
    if (header.width == 0 || header.height == 0) return "the image has a width or height of 0";
    if (!valid_depth(header.colour_type, header.depth)) return "an unknown colour type or depth";
    if (data[10] != 0 || data[11] != 0 || data[12] > 1) {
        return "an unknown compression, filter or interlace method";
    }
    header.interlaced = data[12] == 1;
    // These limits bound the buffers that read_png sizes from the width and height.
    if (header.width > max_width || header.height > max_height) {
        return "the image is " + std::to_string(header.width) + "x" +
               std::to_string(header.height) + ", larger than " + std::to_string(max_width) + "x" +
               std::to_string(max_height);
    }
    return {};
}

// Walks the chunks, checking each CRC, up to IEND.
std::string read_chunks(std::span<const std::uint8_t> bytes, std::uint32_t max_width,
                        std::uint32_t max_height, Chunks& chunks) {
    if (bytes.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), bytes.begin())) {
        return "not a PNG file";
    }
    std::size_t at = kSignature.size();
    bool first = true;
    std::vector<std::uint8_t> alphas;
    for (;;) {
        // A chunk has 12 bytes besides its data: length, type and CRC, 4 each. `at` never passes
        // the end of the bytes, so the subtraction cannot wrap.
        if (bytes.size() - at < 12) return "the file is cut short";
        const std::uint32_t length = u32be(bytes.data() + at);
        const std::uint8_t* type = bytes.data() + at + 4;
        // Compared by subtraction, since adding to a huge length could overflow.
        if (length > bytes.size() - at - 12) return "the file is cut short";
        const std::span<const std::uint8_t> data = bytes.subspan(at + 8, length);
        // The CRC covers the type and the data but not the length field.
        const uLong crc = crc32(crc32(0, nullptr, 0), type, static_cast<uInt>(length + 4));
        if (crc != u32be(data.data() + length)) {
            return "the " + chunk_name(type) + " chunk is damaged (its CRC does not match)";
        }
        at += 12 + std::size_t{length};
        const std::string name = chunk_name(type);
        // Catches both a different first chunk and a second IHDR later on.
        if (first != (name == "IHDR")) return "IHDR is not the first chunk";
        first = false;
        if (name == "IHDR") {
            if (std::string error = read_header(data, max_width, max_height, chunks.header);
                !error.empty()) {
                return error;
            }
        } else if (name == "PLTE") {
            if (length == 0 || length % 3 != 0 || length > 3 * 256) return "a malformed PLTE chunk";
            chunks.palette.clear();
            for (std::size_t i = 0; i < length; i += 3) {
                // Multiplying by 257 repeats the byte in both halves of the sample: 255 becomes
                // 65535 and 128 becomes 32896. Entries start opaque.
                chunks.palette.push_back({static_cast<std::uint16_t>(data[i] * 257),
                                          static_cast<std::uint16_t>(data[i + 1] * 257),
                                          static_cast<std::uint16_t>(data[i + 2] * 257), 65535});
            }
        } else if (name == "tRNS") {
            const int colour_type = chunks.header.colour_type;
            if (colour_type == 3) {
                // Kept aside until all chunks are read, because the palette entries they belong to
                // may not be there yet.
                alphas.assign(data.begin(), data.end());
            } else if (colour_type == 0 || colour_type == 2) {
                const std::size_t samples = colour_type == 0 ? 1 : 3;
                if (length != 2 * samples) return "a malformed tRNS chunk";
                chunks.has_key = true;
                for (std::size_t i = 0; i < samples; ++i) {
                    // Left at the image's own depth, because read_png compares the key with
                    // samples before widening them.
                    chunks.key[i] = static_cast<std::uint16_t>(data[2 * i] << 8 | data[2 * i + 1]);
                }
            }
        } else if (name == "IDAT") {
            chunks.data.insert(chunks.data.end(), data.begin(), data.end());
        } else if (name == "IEND") {
            break;
        } else if ((type[0] & 0x20) == 0) {
            return "an unknown chunk " + name + " that must be understood to read the image";
        }
    }
    if (chunks.header.colour_type == 3) {
        if (chunks.palette.empty()) return "an indexed image without a PLTE chunk";
        // Fewer alphas than entries is fine: the remaining entries stay opaque.
        if (alphas.size() > chunks.palette.size()) return "a malformed tRNS chunk";
        for (std::size_t i = 0; i < alphas.size(); ++i) {
            chunks.palette[i].alpha = static_cast<std::uint16_t>(alphas[i] * 257);
        }
    }
    if (chunks.data.empty()) return "the image has no IDAT chunk";
    return {};
}

// Picks whichever of left, above and corner lies nearest to left + above - corner. For 10, 20 and
// 5 the estimate is 25, the distances are 15, 5 and 20, and the result is 20. Ties go to left,
// then above; another order would decode to different pixels. The estimate is an int because it
// can be negative or exceed 255.
std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes the filter of each row of one pass in place. `rows` holds `height` rows of a filter
// byte and `stride` bytes.
bool unfilter(std::uint8_t* rows, std::size_t height, std::size_t stride, std::size_t step) {
    // Null for the first row, whose row above counts as zeros. Since read_png calls this once per
    // pass, no pass refers to rows of the one before.
    const std::uint8_t* previous = nullptr;
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = rows + y * (stride + 1);
        const std::uint8_t filter = row[0];
        std::uint8_t* p = row + 1;
        const std::uint8_t* up = previous;
        for (std::size_t x = 0; x < stride; ++x) {
            // `step` is the distance in bytes to the same byte of the pixel before. That byte is
            // already unfiltered, so the columns must be handled from left to right.
            const std::uint8_t left = x >= step ? p[x - step] : 0;
            const std::uint8_t above = up ? up[x] : 0;
            const std::uint8_t corner = (up && x >= step) ? up[x - step] : 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    // The cast keeps the sum modulo 256, as the filters require.
                    p[x] = static_cast<std::uint8_t>(p[x] + left);
                    break;
                case 2:
                    p[x] = static_cast<std::uint8_t>(p[x] + above);
                    break;
                case 3:
                    // The two are added as ints, so 200 and 100 average to 150 without losing the
                    // carry.
                    p[x] = static_cast<std::uint8_t>(p[x] + (left + above) / 2);
                    break;
                case 4:
                    p[x] = static_cast<std::uint8_t>(p[x] + paeth(left, above, corner));
                    break;
                default:
                    return false;
            }
        }
        previous = p;
    }
    return true;
}

// The first column and row of a pass and the distances between its pixels in the full image.
struct Pass {
    std::size_t x0, y0, dx, dy;
};
constexpr Pass kWhole[] = {{0, 0, 1, 1}};
// Together the seven passes cover each pixel once. Their order is the order of the data, so it
// must not change.
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Counts the pixels of a pass along one axis, rounding up. A size of 5 with start 4 and step 8
// gives 1; a size of 4 gives 0, and the comparison keeps the unsigned subtraction from wrapping.
std::size_t pass_size(std::size_t size, std::size_t start, std::size_t step) {
    return size > start ? (size - start + step - 1) / step : 0;
}

// Sample `index` of a row of samples of `depth` bits.
std::uint16_t sample(const std::uint8_t* row, std::size_t index, int depth) {
    if (depth == 16) return static_cast<std::uint16_t>(row[2 * index] << 8 | row[2 * index + 1]);
    if (depth == 8) return row[index];
    const std::size_t bit = index * static_cast<std::size_t>(depth);
    // The leftmost sample sits in the highest bits. At depth 2, index 5 starts at bit 10, which is
    // byte 1 with a shift of 4.
    const int shift = 8 - depth - static_cast<int>(bit % 8);
    return static_cast<std::uint16_t>((row[bit / 8] >> shift) & ((1 << depth) - 1));
}

// Scales so that the largest value of the depth becomes 65535. The division is exact for the
// depths 1, 2, 4 and 8: at depth 4 the factor is 4369, so 10 becomes 43690.
std::uint16_t widened(std::uint16_t value, int depth) {
    if (depth == 16) return value;
    return static_cast<std::uint16_t>(value * (65535 / ((1 << depth) - 1)));
}

}  // namespace

ReadImage read_png(std::span<const std::uint8_t> bytes, std::uint32_t max_width,
                   std::uint32_t max_height) {
    ReadImage image;
    Chunks chunks;
    image.error = read_chunks(bytes, max_width, max_height, chunks);
    if (!image.error.empty()) return image;
    const Header& header = chunks.header;
    const std::size_t width = header.width;
    const std::size_t height = header.height;
    const int depth = header.depth;
    const std::size_t channels = static_cast<std::size_t>(channels_of(header.colour_type));
    const std::size_t bits_per_pixel = channels * static_cast<std::size_t>(depth);
    // Below 8 bits per pixel the filters work on whole bytes, so the distance is at least 1. RGB
    // at depth 16 gives 6.
    const std::size_t step = std::max<std::size_t>(1, bits_per_pixel / 8);
    const std::span<const Pass> passes =
        header.interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole);

    std::size_t raw_size = 0;
    for (const Pass& pass : passes) {
        const std::size_t w = pass_size(width, pass.x0, pass.dx);
        const std::size_t h = pass_size(height, pass.y0, pass.dy);
        // Each row is a filter byte plus its pixels rounded up to whole bytes: a 5x5 image of 1
        // bit per pixel takes 5 * (1 + 1) = 10 bytes. An empty pass has no rows in the data, not
        // even filter bytes.
        if (w > 0 && h > 0) raw_size += h * (1 + (w * bits_per_pixel + 7) / 8);
    }
    std::vector<std::uint8_t> raw(raw_size);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        image.error = "out of memory";
        return image;
    }
    stream.next_in = const_cast<Bytef*>(chunks.data.data());
    stream.avail_in = static_cast<uInt>(chunks.data.size());
    stream.next_out = raw.data();
    stream.avail_out = static_cast<uInt>(raw.size());
    // The output buffer has exactly the expected size, so one call with Z_FINISH should yield
    // everything.
    int status = inflate(&stream, Z_FINISH);
    const bool filled = stream.avail_out == 0;
    bool longer = false;
    // A full buffer does not show whether the stream ends there. One spare byte tells: if it gets
    // filled, there is more data than the image needs.
    if (status == Z_BUF_ERROR && filled) {
        // Room for the whole image was filled; only the stream's end may follow.
        std::uint8_t extra = 0;
        stream.next_out = &extra;
        stream.avail_out = 1;
        status = inflate(&stream, Z_FINISH);
        longer = stream.avail_out == 0;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || !filled || longer) {
        // Z_NEED_DICT counts as damage because no preset dictionary is supplied here.
        if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
            image.error = "the image data is damaged";
        } else if (longer || status == Z_STREAM_END) {
            image.error = "the image data does not fit the image's size";
        } else {
            image.error = "the image data is cut short";
        }
        return image;
    }

    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels.resize(width * height);
    // Walks `raw` with the same passes and row sizes that were summed into raw_size; the two loops
    // must stay in step.
    std::size_t at = 0;
    for (const Pass& pass : passes) {
        const std::size_t w = pass_size(width, pass.x0, pass.dx);
        const std::size_t h = pass_size(height, pass.y0, pass.dy);
        if (w == 0 || h == 0) continue;
        const std::size_t stride = (w * bits_per_pixel + 7) / 8;
        if (!unfilter(raw.data() + at, h, stride, step)) {
            // Drops the pixels decoded so far, so a failed read returns only the error.
            image = ReadImage{};
            image.error = "a row has an unknown filter";
            return image;
        }
        for (std::size_t y = 0; y < h; ++y) {
            const std::uint8_t* row = raw.data() + at + y * (stride + 1) + 1;
            for (std::size_t x = 0; x < w; ++x) {
                // Places the pass's pixel in the full image: in the second Adam7 pass, x = 1 lands
                // in column 4 + 8 = 12.
                Rgba16& pixel =
                    image.pixels[(pass.y0 + y * pass.dy) * width + pass.x0 + x * pass.dx];
                if (header.colour_type == 3) {
                    const std::uint16_t index = sample(row, x, depth);
                    // The depth can allow more values than the palette has entries, so each index
                    // is checked before use.
                    if (index >= chunks.palette.size()) {
                        image = ReadImage{};
                        image.error =
                            "a pixel's index " + std::to_string(index) + " lies past the palette";
                        return image;
                    }
                    // Palette entries are already 16 bits wide and carry their alpha, so the steps
                    // below are skipped.
                    pixel = chunks.palette[index];
                    continue;
                }
                std::array<std::uint16_t, 4> s{};
                for (std::size_t c = 0; c < channels; ++c)
                    s[c] = sample(row, x * channels + c, depth);
                const bool grey = header.colour_type == 0 || header.colour_type == 4;
                const std::size_t colours = grey ? 1 : 3;
                bool keyed = chunks.has_key;
                // Each colour sample must equal its key; a single difference leaves the pixel
                // opaque.
                for (std::size_t c = 0; c < colours; ++c) keyed = keyed && s[c] == chunks.key[c];
                pixel.red = widened(s[0], depth);
                pixel.green = grey ? pixel.red : widened(s[1], depth);
                pixel.blue = grey ? pixel.red : widened(s[2], depth);
                // One channel beyond the colours is alpha, as in types 4 and 6. The others are
                // opaque except where the key matches.
                if (channels == colours + 1) {
                    pixel.alpha = widened(s[colours], depth);
                } else {
                    pixel.alpha = keyed ? 0 : 65535;
                }
            }
        }
        // Moves past the filter bytes and rows of this pass to the next one.
        at += h * (stride + 1);
    }
    return image;
}

}  // namespace png
