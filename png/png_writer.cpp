/*
 * Builds whole PNG and APNG files in a byte vector, chunk by chunk. Both writers choose the bit
 * depth once from the palette and pass it to the header and to the row packing, which must agree.
 * For each image, pack_rows fills the workspace's row buffer, deflate_image compresses that into
 * its second buffer, and the caller copies the result into a chunk. The next image overwrites both
 * buffers, so that copy has to come first, and one workspace can serve only one call at a time.
 */
#include "png/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace png {

// The stream is usable only after make_workspace has initialised it. The two vectors are resized
// for each image and keep their capacity, so later images of the same size or smaller need no new
// row memory.
struct Workspace {
    z_stream stream{};
    std::vector<std::uint8_t> rows;
    std::vector<std::uint8_t> deflated;
};

// zlib's own memory hangs off the stream, so it has to be released before the struct that holds
// the stream.
void WorkspaceDeleter::operator()(Workspace* workspace) const {
    deflateEnd(&workspace->stream);
    delete workspace;
}

WorkspaceHandle make_workspace(const DeflateSettings& settings) {
    WorkspaceHandle workspace(new Workspace);
    // 15 window bits: a zlib stream with a 32 KB window, as PNG requires.
    if (deflateInit2(&workspace->stream, settings.level, Z_DEFLATED, 15, settings.memory_level,
                     settings.strategy) != Z_OK) {
        // release() takes the struct away from the deleter, so deflateEnd runs only on streams
        // that were initialised.
        delete workspace.release();
        return nullptr;
    }
    return workspace;
}

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores integers with the high byte first: 0x00000102 goes out as 00 00 01 02. The shift is
// signed so that it can drop below 0 and end the loop.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Appends a chunk: length, type, data and the CRC of type and data.
void put_chunk(std::vector<std::uint8_t>& out, const char (&type)[5],
               std::span<const std::uint8_t> data) {
    // The length counts the data alone, and the CRC must not cover it, so the start of the type is
    // noted only after the length is written.
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t type_at = out.size();
    // The array's fifth character is the terminating null, which does not belong in the file.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc =
        crc32(crc32(0, nullptr, 0), out.data() + type_at, static_cast<uInt>(out.size() - type_at));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

// 16 colours still fit in four bits; a 17th raises the depth to 8.
int bit_depth_for(const Palette& palette) {
    return palette.colours.size() <= 16 ? 4 : 8;
}

// Both factors are converted first, so the product is computed in unsigned 32-bit arithmetic and
// not as an int.
std::uint32_t scaled_width(const IndexedImage& image) {
    return static_cast<std::uint32_t>(image.width) * static_cast<std::uint32_t>(image.across);
}

std::uint32_t scaled_height(const IndexedImage& image) {
    return static_cast<std::uint32_t>(image.height) * static_cast<std::uint32_t>(image.down);
}

void put_header(std::vector<std::uint8_t>& out, const IndexedImage& image, int bit_depth) {
    out.insert(out.end(), std::begin(kSignature), std::end(kSignature));
    std::vector<std::uint8_t> header;
    put_u32(header, scaled_width(image));
    put_u32(header, scaled_height(image));
    header.push_back(static_cast<std::uint8_t>(bit_depth));
    header.insert(header.end(), {3, 0, 0, 0});  // palette; deflate; filter set 0; no interlace
    put_chunk(out, "IHDR", header);
}

// PNG wants PLTE before tRNS and both before the image data, so the writers call this ahead of
// their first IDAT.
void put_palette_and_texts(std::vector<std::uint8_t>& out, const Palette& palette,
                           std::span<const Text> texts) {
    std::vector<std::uint8_t> data;
    for (const Rgb& colour : palette.colours)
        data.insert(data.end(), {colour.red, colour.green, colour.blue});
    put_chunk(out, "PLTE", data);
    if (palette.transparent >= 0) {
        // Entries past the ones given are opaque, so the table ends at the transparent index.
        data.assign(static_cast<std::size_t>(palette.transparent) + 1, 255);
        // A transparent index of 2 gives the table 255, 255, 0.
        data.back() = 0;
        put_chunk(out, "tRNS", data);
    }
    for (const Text& text : texts) {
        data.assign(text.keyword.begin(), text.keyword.end());
        // Null separator, not compressed, compression method 0, no language tag, no
        // translated keyword.
        data.insert(data.end(), {0, 0, 0, 0, 0});
        // The text has no terminator; the chunk's length marks its end.
        data.insert(data.end(), text.text.begin(), text.text.end());
        put_chunk(out, "iTXt", data);
    }
}

// Deflates the packed rows of `image` into workspace.deflated.
void deflate_image(Workspace& w, const IndexedImage& image, int bit_depth) {
    pack_rows(image, bit_depth, w.rows);
    z_stream& z = w.stream;
    // Starts a fresh zlib stream but keeps the settings and memory from make_workspace, so each
    // image is compressed independently of the one before.
    deflateReset(&z);
    w.deflated.resize(deflateBound(&z, static_cast<uLong>(w.rows.size())));
    z.next_in = w.rows.data();
    z.avail_in = static_cast<uInt>(w.rows.size());
    z.next_out = w.deflated.data();
    z.avail_out = static_cast<uInt>(w.deflated.size());
    // deflateBound leaves room for the whole stream, so one call finishes it.
    deflate(&z, Z_FINISH);
    // avail_out is now the unused tail of the buffer; cutting it off leaves just the compressed
    // stream.
    w.deflated.resize(w.deflated.size() - z.avail_out);
}

void put_frame_control(std::vector<std::uint8_t>& out, std::uint32_t sequence,
                       const IndexedImage& frame, std::uint16_t delay_ms) {
    std::vector<std::uint8_t> data;
    put_u32(data, sequence);
    put_u32(data, scaled_width(frame));
    put_u32(data, scaled_height(frame));
    put_u32(data, 0);  // x offset
    put_u32(data, 0);  // y offset
    // The delay is a fraction of a second, numerator first: 40 ms is stored as 40/1000.
    put_u16(data, delay_ms);
    put_u16(data, 1000);              // the delay counts milliseconds
    data.insert(data.end(), {0, 0});  // leave the frame; replace what was there
    put_chunk(out, "fcTL", data);
}

}  // namespace

void pack_rows(const IndexedImage& image, int bit_depth, std::vector<std::uint8_t>& rows) {
    const std::size_t width = scaled_width(image);
    // Two pixels share a byte at depth 4, rounded up: 5 pixels take 3 bytes. The filter byte is
    // added separately, so two such rows take 8 bytes.
    const std::size_t row_bytes = bit_depth == 4 ? (width + 1) / 2 : width;
    rows.resize((row_bytes + 1) * scaled_height(image));
    std::uint8_t* out = rows.data();
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.pixels.data() + static_cast<std::size_t>(y) *
                                                           static_cast<std::size_t>(image.width);
        // Remembers where the row starts, filter byte included, for the vertical copies below.
        std::uint8_t* row = out;
        *out++ = 0;  // filter: none
        if (bit_depth == 8) {
            for (int x = 0; x < image.width; ++x) out = std::fill_n(out, image.across, in[x]);
        } else if (image.across == 2) {
            // Each source pixel fills exactly one byte here, so multiplying by 0x11 writes both
            // nibbles at once: index 0xA becomes 0xAA.
            for (int x = 0; x < image.width; ++x)
                *out++ = static_cast<std::uint8_t>((in[x] & 0x0F) * 0x11);
        } else {
            // Nibbles, high first; an odd width leaves the last low nibble 0.
            std::size_t nibble = 0;
            // The loop below only ORs bits in, and the buffer may still hold the previous image's
            // rows.
            std::memset(out, 0, row_bytes);
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t index = in[x] & 0x0F;
                for (int copy = 0; copy < image.across; ++copy, ++nibble) {
                    // With `across` 1, the indexes 3, 10, 5 become the bytes 0x3A, 0x50.
                    out[nibble / 2] |= static_cast<std::uint8_t>(nibble % 2 ? index : index << 4);
                }
            }
            out += row_bytes;
        }
        // The first of the `down` rows is already written, so the count starts at 1.
        for (int copy = 1; copy < image.down; ++copy) {
            std::memcpy(out, row, row_bytes + 1);
            out += row_bytes + 1;
        }
    }
}

std::vector<std::uint8_t> write_png(Workspace& workspace, const IndexedImage& image,
                                    const Palette& palette, std::span<const Text> texts) {
    const int bit_depth = bit_depth_for(palette);
    std::vector<std::uint8_t> out;
    put_header(out, image, bit_depth);
    put_palette_and_texts(out, palette, texts);
    deflate_image(workspace, image, bit_depth);
    put_chunk(out, "IDAT", workspace.deflated);
    put_chunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> write_apng(Workspace& workspace, std::span<const IndexedImage> frames,
                                     const Palette& palette, std::uint16_t delay_ms,
                                     std::span<const Text> texts) {
    const int bit_depth = bit_depth_for(palette);
    std::vector<std::uint8_t> out;
    // The canvas takes its size from the first frame, so `frames` must not be empty.
    put_header(out, frames.front(), bit_depth);
    std::vector<std::uint8_t> data;
    put_u32(data, static_cast<std::uint32_t>(frames.size()));
    put_u32(data, 0);  // plays forever
    put_chunk(out, "acTL", data);
    put_palette_and_texts(out, palette, texts);

    // fcTL and fdAT chunks share one sequence; IDAT has no number.
    std::uint32_t sequence = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Three frames are numbered fcTL 0, IDAT, fcTL 1, fdAT 2, fcTL 3, fdAT 4.
        put_frame_control(out, sequence++, frames[i], delay_ms);
        deflate_image(workspace, frames[i], bit_depth);
        if (i == 0) {
            put_chunk(out, "IDAT", workspace.deflated);
        } else {
            data.clear();
            // An fdAT chunk is the sequence number followed by the same kind of zlib stream that
            // an IDAT holds.
            put_u32(data, sequence++);
            data.insert(data.end(), workspace.deflated.begin(), workspace.deflated.end());
            put_chunk(out, "fdAT", data);
        }
    }
    put_chunk(out, "IEND", {});
    return out;
}

}  // namespace png
