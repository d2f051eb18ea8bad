#include "agidata/view_description.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// V1 of the format notes' examples: two loops sharing one cel, description "Hi" at 0x17, the
// last thing in the view.
const Bytes kV1 = {0x00, 0x00, 0x02, 0x17, 0x00, 0x09, 0x00, 0x0c, 0x00, 0x01, 0x06, 0x00, 0x01,
                   0x03, 0x00, 0x03, 0x02, 0x8f, 0x41, 0x12, 0x00, 0x21, 0x00, 0x48, 0x69, 0x00};

TEST(ViewDescription, ReadsAndReplacesTheLastThingInTheView) {
    const agidata::ViewDescriptionRead read = agidata::read_view_description(kV1);
    ASSERT_TRUE(read.ok);
    ASSERT_TRUE(read.description);
    EXPECT_EQ(read.description->text, "Hi");
    EXPECT_EQ(read.description->offset, 0x17u);

    EXPECT_EQ(agidata::replace_view_description(kV1, "Hi").bytes, kV1);
    for (const std::string text : {"A longer text", "", "\x82t\x82"}) {
        const agidata::ViewWrite write = agidata::replace_view_description(kV1, text);
        ASSERT_TRUE(write.ok) << write.error;
        EXPECT_EQ(write.bytes.size(), 0x17 + text.size() + 1);
        EXPECT_TRUE(std::equal(kV1.begin(), kV1.begin() + 0x17, write.bytes.begin()));
        EXPECT_EQ(agidata::read_view_description(write.bytes).description->text, text);
    }
}

TEST(ViewDescription, TextFollowedByOtherBytesIsMovedToTheEnd) {
    // The description at 7, before the loop at 10 and its cel at 13.
    const Bytes view = {0x00, 0x00, 0x01, 0x07, 0x00, 0x0A, 0x00, 'o',  'k',
                        0x00, 0x01, 0x03, 0x00, 0x01, 0x01, 0x0f, 0x11, 0x00};
    const agidata::ViewWrite write = agidata::replace_view_description(view, "longer");
    ASSERT_TRUE(write.ok);
    EXPECT_TRUE(std::equal(view.begin() + 5, view.end(), write.bytes.begin() + 5));
    EXPECT_EQ(write.bytes[4], 0);
    EXPECT_EQ(write.bytes[3], view.size());
    EXPECT_EQ(agidata::read_view_description(write.bytes).description->text, "longer");
}

TEST(ViewDescription, NoDescriptionMalformedAndRefusedTexts) {
    const Bytes none = {0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00, 0x01,
                        0x03, 0x00, 0x04, 0x01, 0x05, 0x50, 0x32, 0x00};  // V3
    const agidata::ViewDescriptionRead read = agidata::read_view_description(none);
    EXPECT_TRUE(read.ok);
    EXPECT_FALSE(read.description);
    EXPECT_FALSE(agidata::replace_view_description(none, "x").ok);

    EXPECT_FALSE(agidata::read_view_description(Bytes{0, 0, 0, 0}).ok);
    EXPECT_FALSE(agidata::read_view_description(Bytes{0, 0, 0, 5, 0}).ok);  // offset at the end
    EXPECT_FALSE(agidata::read_view_description(Bytes{0, 0, 0, 3, 0, 'a', 0}).ok);  // in header
    EXPECT_FALSE(agidata::read_view_description(Bytes{0, 0, 1, 5, 0, 'a', 0}).ok);  // in loops
    EXPECT_FALSE(agidata::read_view_description(Bytes{0, 0, 2, 0, 0, 7, 0}).ok);    // loops cut
    // A text without its 00 at the end of the view keeps running to the end.
    const Bytes open = {0, 0, 0, 5, 0, 'a', 'b'};
    EXPECT_EQ(agidata::read_view_description(open).description->text, "ab");
    EXPECT_EQ(agidata::replace_view_description(open, "ab").bytes, open);

    EXPECT_FALSE(agidata::replace_view_description(kV1, std::string("a\0b", 3)).ok);
    EXPECT_FALSE(agidata::replace_view_description(kV1, std::string(65535, 'x')).ok);
}

}  // namespace
