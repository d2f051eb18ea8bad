// Where volbuild places records: volume splitting at --volume-size, the 0x100000 limit of
// directory entries and the 16-volume limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        tree["lgc/RM." + std::to_string(n)] = testsupport::random_bytes(size, n);
    }
    return tree;
}

struct SplitCase {
    const char* name;
    std::vector<std::string> args;
    std::size_t count;
    std::size_t size;
    std::vector<std::size_t> volume_sizes;  // of VOL.0, VOL.1, ... (GRVOL.n after --v3 GR)
};

TEST(Layout, VolumesSplitAtTheVolumeSize) {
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
        std::string prefix = c.args.size() > 1 && c.args[0] == "--v3" ? c.args[1] : "";
        std::vector<std::size_t> sizes;
        for (std::size_t v = 0; game.count(prefix + "VOL." + std::to_string(v)); ++v) {
            sizes.push_back(game[prefix + "VOL." + std::to_string(v)].size());
        }
        EXPECT_EQ(sizes, c.volume_sizes) << c.name;
        EXPECT_EQ(game.size(), sizes.size() + (prefix.empty() ? 4 : 1)) << c.name;
        EXPECT_EQ(extract(game, extractor_inputs(c.args)), tree) << c.name;
    }
}

// Each record's header names the volume it lies in, and the directory entry its place.
TEST(Layout, HeadersAndEntriesNameTheVolume) {
    GameFiles game = build(logics(3, 100), {"--volume-size", "209"});
    const Bytes expected_directory = {0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x20, 0x00, 0x00};
    EXPECT_EQ(game["LOGDIR"], expected_directory);
    EXPECT_EQ(game["PICDIR"], Bytes{});
    for (std::uint8_t v = 0; v < 3; ++v) {
        const Bytes& volume = game["VOL." + std::to_string(v)];
        ASSERT_EQ(volume.size(), 105u);
        EXPECT_EQ(Bytes(volume.begin(), volume.begin() + 5), (Bytes{0x12, 0x34, v, 100, 0}));
    }
}

}  // namespace
}  // namespace volbuildtest
