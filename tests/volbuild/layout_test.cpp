// Where volbuild places records: volume splitting at --volume-size, the 0x100000 limit of
// directory entries and the 16-volume limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agidata/bytes.h"
#include "agidata/directory_entry.h"
#include "agidata/picture_compress.h"
#include "agidata/record_header.h"
#include "tests/support/files.h"
#include "tests/support/sample_data.h"
#include "tests/volbuild/volbuild_run.h"

namespace volbuildtest {
namespace {

using testsupport::Bytes;

// `count` logics of `size` bytes each, numbered from 0.
GameFiles logics(std::size_t count, std::size_t size) {
    GameFiles tree;
    for (std::size_t n = 0; n < count; ++n) {
        // The number is the seed, so each logic has its own contents and a mix-up of two records
        // shows in the comparison.
        tree["lgc/RM." + std::to_string(n)] = testsupport::random_bytes(size, n);
    }
    return tree;
}

struct SplitCase {
    const char* name;
    std::vector<std::string> args;
    std::size_t count;
    std::size_t size;
    // Sizes include the record headers: 5 bytes each, or 7 after --v3. Two logics of 100 bytes
    // thus fill 210 or 214 bytes.
    std::vector<std::size_t> volume_sizes;  // of VOL.0, VOL.1, ... (GRVOL.n after --v3 GR)
};

TEST(Layout, VolumesSplitAtTheVolumeSize) {
    // The first two cases sit on either side of the limit: at 210 the second record just fits, at
    // 209 each of the three needs its own volume. The default case splits after 15 records,
    // 983,100 bytes, as a sixteenth would end at 1,048,640, past 0x100000.
    const SplitCase cases[] = {
        {"records end exactly at the size", {"--volume-size", "210"}, 3, 100, {210, 105}},
        {"one byte less", {"--volume-size", "209"}, 3, 100, {105, 105, 105}},
        {"hexadecimal size", {"--volume-size", "0xD2"}, 3, 100, {210, 105}},
        {"7-byte headers",
         {"--v3", "GR", "--nocompress", "--volume-size", "214"},
         3,
         100,
         {214, 107}},
        {"default size", {}, 17, 65535, {15 * 65540, 2 * 65540}},
        // A larger size still starts no record past offset 0xFFFFF: the 17th would start at
        // 1,048,640.
        {"no record starts at 0x100000",
         {"--volume-size", "4294967295"},
         17,
         65535,
         {16 * 65540, 65540}},
        {"sixteen volumes",
         {"--volume-size", "65540"},
         16,
         65535,
         std::vector<std::size_t>(16, 65540)},
    };
    for (const SplitCase& c : cases) {
        GameFiles tree = logics(c.count, c.size);
        GameFiles game = build(tree, c.args);
        // The prefix is recognised only when --v3 is the first argument, so cases must list it
        // first.
        std::string prefix = c.args.size() > 1 && c.args[0] == "--v3" ? c.args[1] : "";
        std::vector<std::size_t> sizes;
        // Counts up to the first missing number. A volume after a gap is not measured here, but
        // the file count below would reveal it.
        for (std::size_t v = 0; game.count(prefix + "VOL." + std::to_string(v)); ++v) {
            sizes.push_back(game[prefix + "VOL." + std::to_string(v)].size());
        }
        EXPECT_EQ(sizes, c.volume_sizes) << c.name;
        // Besides the volumes there are four directory files, or a single combined one with a
        // prefix.
        EXPECT_EQ(game.size(), sizes.size() + (prefix.empty() ? 4 : 1)) << c.name;
        EXPECT_EQ(extract(game, extractor_inputs(c.args)), tree) << c.name;
    }
}

// Each record's header names the volume it lies in, and the directory entry its place.
TEST(Layout, HeadersAndEntriesNameTheVolume) {
    // 209 is one byte too small for two records of 105, so logic n lands alone at the start of
    // volume n.
    GameFiles game = build(logics(3, 100), {"--volume-size", "209"});
    // Three bytes per entry: the upper half of the first byte is the volume, the remaining 20 bits
    // the offset. 10 00 00 is volume 1, offset 0.
    const Bytes expected_directory = {0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x20, 0x00, 0x00};
    EXPECT_EQ(game["LOGDIR"], expected_directory);
    EXPECT_EQ(game["PICDIR"], Bytes{});
    for (std::uint8_t v = 0; v < 3; ++v) {
        const Bytes& volume = game["VOL." + std::to_string(v)];
        // Must stop the test on a mismatch, since the next line reads the first five bytes.
        ASSERT_EQ(volume.size(), 105u);
        // The marker 12 34, the volume, then the length 100 with its low byte first.
        EXPECT_EQ(Bytes(volume.begin(), volume.begin() + 5), (Bytes{0x12, 0x34, v, 100, 0}));
    }
}

// The record of resource `number` of `kind` in an AGI v3 game with the prefix GR.
struct StoredRecord {
    agidata::RecordHeader header;
    Bytes stored;
};

// Follows the path a reader takes: combined directory, entry, volume, header, stored bytes. On
// failure it records the error and returns an empty record, because the ASSERT macros cannot be
// used in a function that returns a value.
StoredRecord v3_record(GameFiles& game, agidata::ResourceKind kind, unsigned number) {
    const Bytes& combined = game["GRDIR"];
    // The combined file opens with one 2-byte offset per kind, low byte first, telling where that
    // kind's directory starts.
    std::size_t directory = agidata::u16le(combined.data() + 2 * agidata::index_of(kind));
    auto entry = agidata::entry_at(std::span(combined).subspan(directory), number);
    EXPECT_TRUE(entry.has_value());
    if (!entry) return {};
    const Bytes& volume = game["GRVOL." + std::to_string(agidata::entry_volume(*entry))];
    std::span<const std::uint8_t> record = std::span(volume).subspan(agidata::entry_offset(*entry));
    auto header = agidata::parse_record_header(record, agidata::HeaderForm::Long);
    EXPECT_TRUE(header.has_value());
    if (!header) return {};
    // Cuts by the stored length, not the original one; otherwise a compressed record would run on
    // into its neighbours.
    record = record.subspan(agidata::kLongHeaderSize, header->stored_length);
    return {*header, Bytes(record.begin(), record.end())};
}

// A picture with a colour command every few bytes.
Bytes picture_with_colours(std::size_t commands) {
    Bytes picture;
    for (std::size_t i = 0; i < commands; ++i) {
        // Five bytes per round with one colour below 16, which the picture compression can keep in
        // 4 bits. 300 rounds make 1501 bytes with the end byte, and saving half a byte each time
        // leaves 1351.
        picture.insert(picture.end(), {0xF0, static_cast<std::uint8_t>(i % 16), 0xF8,
                                       static_cast<std::uint8_t>(i % 100), 0x20});
    }
    picture.push_back(0xFF);
    return picture;
}

// AGI v3 records: pictures in the picture compression (bit 7 of the volume byte) when it makes
// them smaller, everything else LZW-compressed when that makes it smaller, else as it is.
TEST(Layout, AgiV3RecordForms) {
    enum class Form { Plain, Lzw, Picture };
    struct FormCase {
        const char* name;
        agidata::ResourceKind kind;
        Bytes data;
        Form compressed;  // the form without --nocompress
    };
    // A colour of 16 does not fit in 4 bits, which rules out the picture compression. The text
    // after it still shrinks under LZW, so that is the form expected.
    Bytes not_a_picture = testsupport::text_like_bytes(3000, 4);
    not_a_picture.insert(not_a_picture.begin(), {0xF0, 0x10});
    // The same obstacle in front of random bytes: neither compression helps, and the picture has
    // to be stored as it is.
    Bytes random = testsupport::random_bytes(3000, 5);
    random.insert(random.begin(), {0xF2, 0x10});
    const FormCase cases[] = {
        {"text-like logic", agidata::ResourceKind::Logic, testsupport::text_like_bytes(3000, 1),
         Form::Lzw},
        {"picture with colours", agidata::ResourceKind::Picture, picture_with_colours(300),
         Form::Picture},
        {"picture with a colour of 16", agidata::ResourceKind::Picture, not_a_picture, Form::Lzw},
        {"random picture", agidata::ResourceKind::Picture, random, Form::Plain},
        {"random sound", agidata::ResourceKind::Sound, testsupport::random_bytes(3000, 6),
         Form::Plain},
        {"two bytes", agidata::ResourceKind::View, {0xF0, 0x01}, Form::Plain},
    };
    // Indexed by index_of(kind), so the order must follow the resource kinds' own numbering.
    const char* folders[] = {"lgc/RM.", "pic/PIC.", "view/VIEW.", "snd/SND."};
    GameFiles tree;
    // Numbers run on across the kinds, so each case's position is also its resource number when
    // its record is looked up.
    for (unsigned n = 0; n < std::size(cases); ++n) {
        tree[folders[agidata::index_of(cases[n].kind)] + std::to_string(n)] = cases[n].data;
    }
    for (bool compress : {true, false}) {
        std::vector<std::string> args = {"--v3", "GR"};
        if (!compress) args.push_back("--nocompress");
        GameFiles game = build(tree, args);
        for (unsigned n = 0; n < std::size(cases); ++n) {
            const FormCase& c = cases[n];
            Form form = compress ? c.compressed : Form::Plain;
            StoredRecord record = v3_record(game, c.kind, n);
            // The header keeps the original length in every form; the stored length is a separate
            // field.
            EXPECT_EQ(record.header.length, c.data.size()) << c.name;
            // The low bits are 0 because these few thousand bytes all fit in volume 0. LZW sets no
            // flag, so the size checks below are what tell it from plain storage.
            EXPECT_EQ(record.header.volume_byte, form == Form::Picture ? 0x80 : 0x00) << c.name;
            if (form == Form::Plain) {
                EXPECT_EQ(record.stored, c.data) << c.name;
            } else {
                EXPECT_LT(record.stored.size(), c.data.size()) << c.name;
            }
            if (form == Form::Picture) {
                // The result is dereferenced only for the case whose data can be held by the
                // picture compression.
                EXPECT_EQ(record.stored, *agidata::picture_compress(c.data)) << c.name;
            }
        }
        // Whatever form was stored, extraction has to give back the original bytes.
        EXPECT_EQ(extract(game, {"GRDIR"}), tree);
    }
}

}  // namespace
}  // namespace volbuildtest
