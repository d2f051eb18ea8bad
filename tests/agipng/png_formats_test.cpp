// Cel images as other programs save them, written here with libpng (grey, RGB, RGBA, indexed
// in another palette order and at 4 bits, 16 bits a channel, Adam7 interlaced), each imported
// to the same view; and damaged PNG files that the reader refuses.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <filesystem>
#include <string>
#include <vector>

#include "agidata/ega_colours.h"
#include "agidata/view_write.h"
#include "agipng/run.h"
#include "png/png_reader.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;

// An image as 8-bit RGBA, alpha 0 or 255.
struct Rgba {
    int width = 0;
    int height = 0;
    // Row after row from the top, each pixel as red, green, blue, alpha.
    std::vector<std::array<std::uint8_t, 4>> pixels;
};

// The forms named for a key have no alpha channel and mark transparent pixels by one colour in
// tRNS. The palette forms do it with an alpha per entry, and the others with an alpha channel.
enum class Form {
    rgb_key,
    rgba,
    grey_key,
    grey_alpha,
    palette_reversed,
    palette_4bit,
    rgba16,
    rgb16_key,
    rgba_adam7
};

struct FormCase {
    Form form;
    const char* name;
    bool grey;  // holds only the grey EGA colours
};
constexpr FormCase kForms[] = {
    {Form::rgb_key, "RGB with a tRNS colour", false},
    {Form::rgba, "RGBA", false},
    {Form::grey_key, "grey with a tRNS grey", true},
    {Form::grey_alpha, "grey and alpha", true},
    {Form::palette_reversed, "8-bit palette in reverse order", false},
    {Form::palette_4bit, "4-bit palette of the colours used", false},
    {Form::rgba16, "RGBA, 16 bits a channel", false},
    {Form::rgb16_key, "RGB, 16 bits a channel, with a tRNS colour", false},
    {Form::rgba_adam7, "RGBA, Adam7 interlaced", false},
};

// libpng hands the file over in pieces, one call after another, so each is added to the end of the
// vector set as its io pointer.
void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// `image` in `form`, written by libpng. Transparent pixels use the key colour (1, 2, 3) or
// grey 1 where the form has no alpha.
Bytes write_with_libpng(const Rgba& image, Form form) {
    Bytes out;
    // With no handlers given, libpng's own error handler prints the message and jumps to the
    // setjmp below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the image";
        return {};
    }
    png_set_write_fn(png, &out, append, nullptr);
    const auto width = static_cast<std::size_t>(image.width);
    // These defaults describe 8-bit RGBA. The switch changes only what a form has different, so
    // plain and interlaced RGBA pass through its default branch.
    int colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
    int depth = 8;
    std::size_t channels = 4;
    switch (form) {
        case Form::rgb_key:
            colour_type = PNG_COLOR_TYPE_RGB;
            channels = 3;
            break;
        case Form::rgb16_key:
            colour_type = PNG_COLOR_TYPE_RGB;
            channels = 3;
            depth = 16;
            break;
        case Form::rgba16:
            depth = 16;
            break;
        case Form::grey_key:
            colour_type = PNG_COLOR_TYPE_GRAY;
            channels = 1;
            break;
        case Form::grey_alpha:
            colour_type = PNG_COLOR_TYPE_GRAY_ALPHA;
            channels = 2;
            break;
        case Form::palette_reversed:
        case Form::palette_4bit:
            colour_type = PNG_COLOR_TYPE_PALETTE;
            channels = 1;
            depth = form == Form::palette_4bit ? 4 : 8;
            break;
        default:
            break;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), depth, colour_type,
                 form == Form::rgba_adam7 ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    // The palette: the 16 EGA colours and a transparent entry, reversed; or only the colours
    // used, the transparent one first.
    std::vector<std::array<std::uint8_t, 4>> palette;
    // Reversed, EGA colour n sits at index 15 - n and the transparent entry at 16, so an importer
    // that took indexes for colours would get them wrong. The 17 entries are one too many for 4
    // bits.
    if (form == Form::palette_reversed) {
        palette.push_back({0, 0, 0, 0});
        for (const auto& ega : agidata::kEgaColours)
            palette.push_back({ega[0], ega[1], ega[2], 255});
        std::reverse(palette.begin(), palette.end());
    } else if (form == Form::palette_4bit) {
        // Colours follow in the order they first appear. Alpha is part of the comparison, so
        // opaque black gets an entry apart from the transparent one. At 4 bits the list must stay
        // within 16 entries.
        palette.push_back({0, 0, 0, 0});
        for (const auto& pixel : image.pixels) {
            const std::array<std::uint8_t, 4> entry =
                pixel[3] == 0 ? std::array<std::uint8_t, 4>{0, 0, 0, 0} : pixel;
            if (std::find(palette.begin(), palette.end(), entry) == palette.end())
                palette.push_back(entry);
        }
    }
    // Both lists come from the same loop, so alpha n belongs to colour n. They must be set before
    // png_write_info, which writes them out.
    if (!palette.empty()) {
        std::vector<png_color> colours;
        std::vector<png_byte> alphas;
        for (const auto& entry : palette) {
            colours.push_back({entry[0], entry[1], entry[2]});
            alphas.push_back(entry[3]);
        }
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
        png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    png_color_16 key{};
    // An opaque 16-bit sample below is an 8-bit one times 257 and so has two equal bytes. 0x0102
    // has not, so no opaque pixel can match the key. At 8 bits, 1, 2 and 3 are not EGA levels
    // either.
    key.red = depth == 16 ? 0x0102 : 1;
    key.green = depth == 16 ? 0x0304 : 2;
    key.blue = depth == 16 ? 0x0506 : 3;
    key.gray = 1;
    if (form == Form::rgb_key || form == Form::rgb16_key || form == Form::grey_key) {
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);

    // libpng works out the row length for the chosen depth and channels, rounded up to whole
    // bytes. The rows start at zero, which the 4-bit packing relies on when it ORs two pixels into
    // a byte.
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(static_cast<std::size_t>(image.height),
                                            std::vector<png_byte>(row_bytes));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            const auto& pixel = image.pixels[y * width + x];
            const bool clear = pixel[3] == 0;
            png_byte* row = rows[y].data();
            if (!palette.empty()) {
                const std::array<std::uint8_t, 4> entry =
                    clear ? std::array<std::uint8_t, 4>{0, 0, 0, 0} : pixel;
                // The entry is found as long as opaque pixels have EGA colours, since each palette
                // was built to cover them. Transparent pixels are looked up as all zeros, whatever
                // colour they carry.
                const auto index = static_cast<std::size_t>(
                    std::find(palette.begin(), palette.end(), entry) - palette.begin());
                if (depth == 8) {
                    row[x] = static_cast<png_byte>(index);
                } else {
                    // Two pixels share a byte, the left one in the high half: indexes 3 and 7 make
                    // 0x37.
                    row[x / 2] = static_cast<png_byte>(row[x / 2] | index << (x % 2 ? 0 : 4));
                }
                continue;
            }
            std::array<std::uint16_t, 4> samples{};
            if (channels <= 2) {
                // Red stands for the grey level, the three channels being equal in a grey image.
                // With an alpha channel a clear pixel keeps its level; without one it must take
                // the key's grey, 1.
                const std::uint16_t grey = clear && channels == 1 ? 1 : pixel[0];
                samples = {grey, pixel[3]};
            } else {
                samples = {pixel[0], pixel[1], pixel[2], pixel[3]};
                if (clear && channels == 3) samples = {1, 2, 3};
            }
            for (std::size_t c = 0; c < channels; ++c) {
                if (depth == 16) {
                    // Times 257 repeats the byte, which spreads 0 to 255 evenly over 16 bits: 0xAA
                    // becomes 0xAAAA.
                    std::uint16_t value = static_cast<std::uint16_t>(samples[c] * 257);
                    // Gives 0x0102, 0x0304 and 0x0506 for red, green and blue. These must equal
                    // the tRNS key set above exactly, or the pixel would count as opaque.
                    if (clear && channels == 3)
                        value = static_cast<std::uint16_t>(0x0102 + 0x0202 * c);
                    // PNG stores 16-bit samples high byte first. For RGB, the green of pixel 1
                    // goes to bytes 8 and 9.
                    row[2 * (x * channels + c)] = static_cast<png_byte>(value >> 8);
                    row[2 * (x * channels + c) + 1] = static_cast<png_byte>(value);
                } else {
                    row[x * channels + c] = static_cast<png_byte>(samples[c]);
                }
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());
    // Takes whole rows for every form, since png_write_image makes the Adam7 passes itself.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Reads with the project's own reader, whose samples have 16 bits, and keeps the high byte of
// each, so 0xAAAA gives 0xAA again. The result is what the forms are written from.
Rgba as_rgba(const Bytes& file) {
    const png::ReadImage read = png::read_png(file, 4096, 4096);
    EXPECT_EQ(read.error, "");
    Rgba image{read.width, read.height, {}};
    for (const png::Rgba16& p : read.pixels) {
        image.pixels.push_back(
            {static_cast<std::uint8_t>(p.red >> 8), static_cast<std::uint8_t>(p.green >> 8),
             static_cast<std::uint8_t>(p.blue >> 8), static_cast<std::uint8_t>(p.alpha >> 8)});
    }
    return image;
}

TEST(PngForms, EveryFormImportsToTheSameView) {
    // Loop 0: a cel of greys and one of colours; loop 1 mirrors it.
    agidata::ViewPlan plan;
    // Colours 0, 7, 8 and 15 are black, the two greys and white, so the first cel can be saved
    // without colour. The second cannot.
    plan.loops = {{-1,
                   {{5, 3, 0, false, 0, {7, 8, 15, 0, 7, 0, 15, 15, 8, 8, 7, 7, 0, 15, 0}},
                    {4, 3, 5, false, 0, {1, 2, 3, 4, 5, 5, 14, 9, 12, 13, 5, 10}}}},
                  {0, {}}};
    for (const std::vector<std::string>& scale :
         {std::vector<std::string>{}, std::vector<std::string>{"--scale", "2"}}) {
        testsupport::WorkDir dir;
        fs::create_directory("view");
        // These bytes are the reference: each import has to rebuild exactly this file.
        const Bytes view = agidata::write_view(plan).bytes;
        testsupport::write_file("view/VIEW.4", view);
        std::vector<std::string> args = scale;
        args.insert(args.end(), {"--cels", "view/VIEW.4"});
        ASSERT_EQ(agipng::run_agipng(args), 0);
        // Taken once, before the loop writes over both files, so each form starts from agipng's
        // own image and not from the form before.
        const Rgba greys = as_rgba(testsupport::read_file("VIEW.4/loop-0-cel-0.png"));
        const Rgba colours = as_rgba(testsupport::read_file("VIEW.4/loop-0-cel-1.png"));
        for (const FormCase& form : kForms) {
            // Emptied before each import, so the matching bytes found afterwards must have come
            // from the images.
            testsupport::write_file("view/VIEW.4", {});
            testsupport::write_file("VIEW.4/loop-0-cel-0.png", write_with_libpng(greys, form.form));
            // For a grey form the colour cel's file stays as the form before it left it, and the
            // view still has both cels to import.
            if (!form.grey) {
                testsupport::write_file("VIEW.4/loop-0-cel-1.png",
                                        write_with_libpng(colours, form.form));
            }
            testing::internal::CaptureStderr();
            const int status = agipng::run_agipng({"import", "VIEW.4"});
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << form.name;
            EXPECT_EQ(status, 0) << form.name;
            EXPECT_EQ(testsupport::read_file("view/VIEW.4"), view) << form.name;
        }
    }
}

// The reader's own refusals, on a small file libpng wrote.
TEST(PngForms, DamagedFilesAreRefused) {
    // Two EGA colours in turn. The 4-bit form puts its transparent entry in front, so the palette
    // has three entries, PLTE has 9 data bytes, and the first pixel has index 1.
    Rgba image{3, 2, {}};
    for (int i = 0; i < 6; ++i)
        image.pixels.push_back({0xAA, 0, static_cast<std::uint8_t>(i % 2 ? 0xAA : 0), 255});
    const Bytes good = write_with_libpng(image, Form::palette_4bit);
    // The undamaged file must be read without error, or the refusals below could have another
    // cause.
    ASSERT_EQ(png::read_png(good, 10, 10).error, "");
    // Finds the type's four letters and steps back over the length. From the offset returned, the
    // type is at 4 and the data at 8.
    auto chunk_at = [&](const char* type) {
        return static_cast<std::size_t>(std::search(good.begin(), good.end(), type, type + 4) -
                                        good.begin()) -
               4;
    };
    // The chunk's CRC made right again after a change to its data.
    auto with_crc = [](Bytes bytes, std::size_t chunk) {
        // The length is read from the changed bytes and tells where the CRC goes. It must
        // therefore be corrected, and room for 4 CRC bytes be there, before this is called.
        const std::uint32_t length = std::uint32_t{bytes[chunk]} << 24 | bytes[chunk + 1] << 16 |
                                     bytes[chunk + 2] << 8 | bytes[chunk + 3];
        const uLong crc = crc32(0, bytes.data() + chunk + 4, length + 4);
        for (int i = 0; i < 4; ++i)
            bytes[chunk + 8 + length + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        return bytes;
    };
    const std::size_t plte = chunk_at("PLTE");
    const std::size_t trns = chunk_at("tRNS");
    const std::size_t idat = chunk_at("IDAT");
    Bytes flipped = good;
    // One bit of the second data byte, with the CRC left as it was, so the CRC check has to notice
    // it.
    flipped[idat + 9] ^= 1;
    Bytes short_palette = good;  // the palette's length cut to 1 entry: pixels point past it
    short_palette[plte + 3] = 3;
    // Drops everything from the end of the first entry, 8 bytes of header and 3 of colour, up to
    // tRNS. That includes the old CRC, so 4 bytes are put in for the new one.
    short_palette.erase(short_palette.begin() + static_cast<std::ptrdiff_t>(plte + 11),
                        short_palette.begin() + static_cast<std::ptrdiff_t>(trns));
    short_palette.insert(short_palette.begin() + static_cast<std::ptrdiff_t>(plte + 11), 4, 0);
    short_palette = with_crc(short_palette, plte);
    // libpng's tRNS gives alpha to more entries than one: keep only the PLTE change's effect.
    const std::size_t trns_after = plte + 15;
    // Keeps the first alpha at offset 8 and erases the others. The old count is read from `good`,
    // as the copy's length already says 1. The old CRC's 4 bytes slide down and are then
    // overwritten.
    short_palette[trns_after + 3] = 1;
    short_palette.erase(
        short_palette.begin() + static_cast<std::ptrdiff_t>(trns_after + 9),
        short_palette.begin() + static_cast<std::ptrdiff_t>(trns_after + 8 + good[trns + 3]));
    short_palette = with_crc(short_palette, trns_after);
    // Ends two bytes into the IDAT data.
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(idat + 10));
    // IEND has no data and takes 12 bytes. The pixels are complete here, yet a file without its
    // end must be refused as well.
    Bytes no_end(good.begin(), good.end() - 12);
    // Refers to the byte vectors above instead of copying them, so they must outlive the table.
    // `max` serves as the limit for both width and height.
    struct Case {
        const Bytes& bytes;
        std::uint32_t max;
        std::string error;
    };
    // Each case breaks one rule. The shortened palette carries correct CRCs so that the reader
    // gets as far as the pixels, and the last file is sound but one pixel wider than allowed.
    const Case cases[] = {
        {flipped, 10, "the IDAT chunk is damaged (its CRC does not match)"},
        {short_palette, 10, "a pixel's index 1 lies past the palette"},
        {cut, 10, "the file is cut short"},
        {no_end, 10, "the file is cut short"},
        {good, 2, "the image is 3x2, larger than 2x2"},
    };
    for (const Case& c : cases) {
        const png::ReadImage read = png::read_png(c.bytes, c.max, c.max);
        EXPECT_EQ(read.error, c.error);
        // A refusal must not hand out pixels decoded before the error was met.
        EXPECT_TRUE(read.pixels.empty());
    }
}

}  // namespace
