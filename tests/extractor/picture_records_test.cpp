#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "agidata/picture_compress.h"
#include "extractor/run.h"
#include "tests/support/files.h"
#include "tests/support/sample_data.h"
#include "tests/support/work_dir.h"

namespace {

using testsupport::Bytes;
using testsupport::read_file;
using testsupport::write_file;

// A v3 game whose one picture record has the given volume byte, lengths and stored bytes.
void write_picture_game(std::uint8_t volume_byte, std::size_t length, std::size_t stored_length,
                        const Bytes& stored) {
    const std::uint8_t header[] = {0x12,
                                   0x34,
                                   volume_byte,
                                   static_cast<std::uint8_t>(length),
                                   static_cast<std::uint8_t>(length >> 8),
                                   static_cast<std::uint8_t>(stored_length),
                                   static_cast<std::uint8_t>(stored_length >> 8)};
    Bytes vol(std::begin(header), std::end(header));
    vol.resize(sizeof header + stored.size());
    std::copy(stored.begin(), stored.end(), vol.begin() + sizeof header);
    write_file("GRVOL.0", vol);
    write_file("GRDIR", {8, 0, 8, 0, 11, 0, 11, 0, 0, 0, 0});
}

Bytes extract_picture() {
    testing::internal::CaptureStderr();
    int status = extractor::run_extractor({"GRDIR"});
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
    return read_file("pic/PIC.0");
}

TEST(PictureCompression, ExtractorExpandsFlaggedRecordsStoredShorterThanTheirLength) {
    testsupport::WorkDir dir;
    const Bytes picture = {0xF0, 0x06, 0xF8, 0x12, 0x45, 0xF0, 0x07, 0xF2, 0x05, 0xF8, 0x14, 0x67};
    const Bytes stored = *agidata::picture_compress(picture);
    // The record is followed by bytes of another record, which must not be read into it.
    Bytes followed = stored;
    followed.insert(followed.end(), {0x12, 0x34, 0x00, 0xAA, 0xBB});

    write_picture_game(0x80, picture.size(), stored.size(), followed);
    EXPECT_EQ(extract_picture(), picture);

    // Cut by the volume's end: what the stored bytes there yield, then zeros to the length.
    write_picture_game(0x81, picture.size(), stored.size(),
                       Bytes(stored.begin(), stored.begin() + 4));
    EXPECT_EQ(extract_picture(), (Bytes{0xF0, 0x06, 0xF8, 0x12, 0, 0, 0, 0, 0, 0, 0, 0}));

    // A length reached in the middle of the stored bytes: 20 colour commands take 30 bytes
    // stored and 40 expanded; a length of 35 ends the expansion inside them.
    Bytes colours;
    for (std::uint8_t c = 0; c < 20; ++c)
        colours.insert(colours.end(), {0xF0, static_cast<std::uint8_t>(c % 16)});
    Bytes colours_stored = *agidata::picture_compress(colours);
    ASSERT_EQ(colours_stored.size(), 30u);
    write_picture_game(0x80, 35, colours_stored.size(), colours_stored);
    EXPECT_EQ(extract_picture(), Bytes(colours.begin(), colours.begin() + 35));

    // Stored length equal to the length: copied as it stands, not expanded.
    write_picture_game(0x80, stored.size(), stored.size(), followed);
    EXPECT_EQ(extract_picture(), stored);
}

TEST(PictureCompression, ExtractorRoundTripOfGeneratedPictures) {
    testsupport::WorkDir dir;
    for (std::size_t size : {16u, 255u, 4096u, 40000u, 65534u, 65535u}) {
        Bytes picture = testsupport::compressible_picture(size, size);
        Bytes stored = *agidata::picture_compress(picture);
        ASSERT_LT(stored.size(), picture.size());
        write_picture_game(0x80, picture.size(), stored.size(), stored);
        EXPECT_EQ(extract_picture(), picture) << size;
    }
}

}  // namespace
