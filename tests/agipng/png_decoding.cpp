/*
 * Decodes PNG bytes held in memory with libpng, and takes animated PNGs apart chunk by chunk. A
 * still image is fed to libpng from the vector through a callback, and a libpng error ends up as
 * text in the result. For an animation the file is split into CRC-checked chunks, each frame's
 * data is wrapped in a still PNG of its own, and that goes through the same still decoder. The
 * pngcheck helper instead runs an outside program on a file on disk. Failures come back as
 * strings, so a caller has to look at them.
 */
#include "tests/agipng/png_decoding.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "tests/support/files.h"

namespace pngtest {

namespace {

// Where libpng has got to in the bytes. It refers to the caller's vector, which must outlive the
// decoding.
struct Source {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // `at` never passes the size, so the subtraction cannot wrap. png_error does not return, so
    // the copy below runs only when enough bytes are left.
    if (source->bytes.size() - source->at < length) png_error(png, "read past the end");
    std::memcpy(out, source->bytes.data() + source->at, length);
    source->at += length;
}

// libpng requires that an error handler never returns. This one stores the message in the result's
// `error` and jumps back to the setjmp in decode_png.
void record_error(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

// Given to libpng because its default handler would print warnings to stderr.
void ignore_warning(png_structp, png_const_charp) {}

std::uint32_t u32be(const std::uint8_t* p) {
    // Widened before shifting, as a byte of 0x80 or more moved up 24 bits would not fit a signed
    // int. The bytes 0, 0, 1, 0 give 256.
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void put_u32be(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// The length counts the data alone, while the CRC covers the type and the data, which is why those
// two are joined first. `type` must have four characters; `data` may be null when `size` is 0, as
// for IEND.
void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
               std::size_t size) {
    put_u32be(out, static_cast<std::uint32_t>(size));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data, data + size);
    out.insert(out.end(), body.begin(), body.end());
    put_u32be(out,
              static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// `data` points into the file's own bytes, so a chunk is valid only while that vector lives
// unchanged.
struct Chunk {
    std::string type;
    const std::uint8_t* data;
    std::size_t size;
};

// The chunks after the signature; empty with `error` set when the file is not well formed or a
// CRC is wrong.
std::vector<Chunk> chunks_of(const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    while (at < bytes.size()) {
        // Length, type and CRC take 4 bytes each, so even a chunk without data needs 12.
        if (bytes.size() - at < 12) {
            error = "a chunk cut short";
            return {};
        }
        const std::uint32_t size = u32be(&bytes[at]);
        // Written as a subtraction, which the check above keeps from wrapping, so that a huge
        // length cannot overflow a sum and slip through.
        if (bytes.size() - at - 12 < size) {
            error = "a chunk cut short";
            return {};
        }
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &bytes[at + 4], size + 4));
        if (crc != u32be(&bytes[at + 8 + size])) {
            error = "a wrong CRC";
            return {};
        }
        chunks.push_back({std::string(bytes.begin() + static_cast<long>(at) + 4,
                                      bytes.begin() + static_cast<long>(at) + 8),
                          &bytes[at + 8], size});
        at += 12 + size;
    }
    return chunks;
}

}  // namespace

DecodedPng decode_png(const std::vector<std::uint8_t>& bytes) {
    DecodedPng result;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &result.error, record_error, ignore_warning);
    png_infop info = png_create_info_struct(png);
    Source source{bytes};
    std::vector<png_bytep> rows;
    // A libpng error arrives here a second time, with the message already stored. `rows` is
    // declared before this point, so the jump back does not skip its destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return result;
    }
    png_set_read_fn(png, &source, read_from_memory);
    png_read_info(png, info);
    result.width = static_cast<int>(png_get_image_width(png, info));
    result.height = static_cast<int>(png_get_image_height(png, info));
    result.bit_depth = png_get_bit_depth(png, info);
    result.colour_type = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    int palette_size = 0;
    if (png_get_PLTE(png, info, &palette, &palette_size)) {
        for (int i = 0; i < palette_size; ++i) {
            result.palette.insert(result.palette.end(),
                                  {palette[i].red, palette[i].green, palette[i].blue});
        }
    }
    png_bytep alphas = nullptr;
    int alpha_count = 0;
    if (png_get_tRNS(png, info, &alphas, &alpha_count, nullptr)) {
        result.alphas.assign(alphas, alphas + alpha_count);
    }
    // One byte per index, whatever the bit depth.
    png_set_packing(png);
    // Makes the packing request take effect on the row layout. It has to come after the request
    // and before the pixels are read.
    png_read_update_info(png, info);
    result.indexes.resize(static_cast<std::size_t>(result.width) * result.height);
    for (int y = 0; y < result.height; ++y) {
        // libpng decodes straight into `indexes`, which must therefore not be resized from here
        // on. A row has one byte per pixel, so the image must have one channel of at most 8 bits.
        rows.push_back(result.indexes.data() + static_cast<std::size_t>(y) * result.width);
    }
    png_read_image(png, rows.data());
    // Also reads the chunks behind the pixel data, so texts stored there are found below.
    png_read_end(png, info);
    png_textp texts = nullptr;
    int text_count = 0;
    png_get_text(png, info, &texts, &text_count);
    for (int i = 0; i < text_count; ++i) {
        // libpng keeps the length of an iTXt text in a field of its own, and its compression
        // values for iTXt start at this constant.
        const std::size_t length = texts[i].compression >= PNG_ITXT_COMPRESSION_NONE
                                       ? texts[i].itxt_length
                                       : texts[i].text_length;
        result.texts.push_back({texts[i].key, std::string(texts[i].text, length)});
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

Animation decode_apng(const std::vector<std::uint8_t>& bytes) {
    Animation animation;
    std::vector<Chunk> chunks = chunks_of(bytes, animation.error);
    if (chunks.empty()) return animation;
    std::vector<std::uint8_t> before_data;  // PLTE and tRNS, copied into each frame
    std::uint32_t expected_sequence = 0;
    bool seen_idat = false;
    const Chunk* header = nullptr;
    std::vector<std::uint8_t> frame_header;
    std::vector<std::uint8_t> frame_data;
    // Builds the still PNG of the frame gathered so far and empties the buffers for the next. At
    // the first fcTL nothing has been gathered and it does nothing.
    auto finish_frame = [&]() {
        if (frame_header.empty()) return;
        std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        put_chunk(png, "IHDR", frame_header.data(), frame_header.size());
        png.insert(png.end(), before_data.begin(), before_data.end());
        put_chunk(png, "IDAT", frame_data.data(), frame_data.size());
        put_chunk(png, "IEND", nullptr, 0);
        animation.frames.push_back(decode_png(png));
        frame_header.clear();
        frame_data.clear();
    };
    for (const Chunk& c : chunks) {
        if (c.type == "IHDR") {
            header = &c;
        } else if (c.type == "acTL") {
            if (seen_idat) animation.error = "acTL after IDAT";
            animation.frame_count = u32be(c.data);
            animation.plays = u32be(c.data + 4);
        } else if (c.type == "PLTE" || c.type == "tRNS") {
            put_chunk(before_data, c.type.c_str(), c.data, c.size);
        } else if (c.type == "fcTL") {
            finish_frame();
            // fcTL and fdAT share one run of numbers, and IDAT has none. Two frames are numbered
            // fcTL 0, IDAT, fcTL 1, fdAT 2.
            if (u32be(c.data) != expected_sequence++) animation.error = "fcTL out of sequence";
            if (u32be(c.data + 12) != 0 || u32be(c.data + 16) != 0) animation.error = "offsets";
            // The file's IHDR supplies bit depth and colour type, so it must have come before.
            // Only its first 8 bytes, the size, are replaced.
            frame_header.assign(header->data, header->data + header->size);
            std::memcpy(frame_header.data(), c.data + 4, 8);  // the frame's width and height
            animation.delay_numerators.push_back(
                static_cast<std::uint16_t>(c.data[20] << 8 | c.data[21]));
            animation.delay_denominators.push_back(
                static_cast<std::uint16_t>(c.data[22] << 8 | c.data[23]));
        } else if (c.type == "IDAT") {
            seen_idat = true;
            if (frame_header.empty()) animation.error = "IDAT is not the first frame";
            frame_data.insert(frame_data.end(), c.data, c.data + c.size);
        } else if (c.type == "fdAT") {
            if (u32be(c.data) != expected_sequence++) animation.error = "fdAT out of sequence";
            // Without its 4-byte sequence number an fdAT holds the same kind of data as an IDAT,
            // and a frame's pieces join into one stream.
            frame_data.insert(frame_data.end(), c.data + 4, c.data + c.size);
        }
    }
    // The last frame has no fcTL after it to finish it.
    finish_frame();
    if (animation.frames.size() != animation.frame_count) animation.error = "frame count";
    return animation;
}

std::string pngcheck_complaints(const std::string& path) {
    // With -q pngcheck stays quiet about a good file, so any output counts as a complaint even
    // when the status is 0.
    const testsupport::ProgramRun run = testsupport::run_program(PNGCHECK_PATH, {"-q", path});
    if (run.status == 0 && run.output.empty() && run.errors.empty()) return "";
    return "pngcheck: status " + std::to_string(run.status) + ": " + run.output + run.errors;
}

}  // namespace pngtest
