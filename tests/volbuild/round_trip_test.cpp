// Trees that the extractor writes, rebuilt by volbuild into AGI v2 and v3 games and extracted
// again: the same tree must come back, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lister/run.h"
#include "tests/support/booter_games.h"
#include "tests/support/example_games.h"
#include "tests/support/files.h"
#include "tests/support/sample_data.h"
#include "tests/support/work_dir.h"
#include "tests/volbuild/volbuild_run.h"

namespace volbuildtest {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;

// Every way of writing a game: AGI v2, AGI v3 with compression and without.
const std::vector<std::vector<std::string>> kTargets = {
    {}, {"--v3", "GR"}, {"--v3", "GR", "--nocompress"}};

std::string describe(const std::vector<std::string>& args) {
    std::string text = "volbuild";
    for (const std::string& arg : args) text += " " + arg;
    return text;
}

TEST(RoundTrip, SampleGames) {
    struct Source {
        const char* folder;
        std::vector<std::string> inputs;
    };
    const Source sources[] = {
        {"v2", {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"}},
        {"v3", {testsupport::kExampleV3Input}},
    };
    for (const Source& source : sources) {
        GameFiles tree = extract(example_game(source.folder), source.inputs);
        ASSERT_FALSE(tree.empty()) << source.folder;
        // A logic stored otherwise than in the sample game comes back with its messages in the
        // other form (encrypted or plain), and is otherwise the same.
        for (const std::vector<std::string>& target : kTargets) {
            EXPECT_EQ(with_plain_messages(round_trip(tree, target)), with_plain_messages(tree))
                << source.folder << ", " << describe(target);
        }
    }
}

// The booter games' trees also hold interpreter, object and word files, which are no resources:
// they are left out of the game and so do not come back.
TEST(RoundTrip, BooterSampleGames) {
    GameFiles trees[2];
    for (const auto& [name, bytes] : testsupport::booter_example_files()) {
        for (std::size_t i = 0; i < 2; ++i) {
            std::string expected =
                std::string(testsupport::kBooterExampleFolders[i]) + "/expected/";
            if (name.rfind(expected, 0) == 0) trees[i][name.substr(expected.size())] = bytes;
        }
    }
    for (const GameFiles& tree : trees) {
        GameFiles resources = resource_files(tree);
        ASSERT_FALSE(resources.empty());
        ASSERT_NE(resources.size(), tree.size());
        for (const std::vector<std::string>& target : kTargets) {
            EXPECT_EQ(round_trip(tree, target), resources) << describe(target);
        }
    }
}

// A picture of the sort that the AGI v3 picture compression shrinks: colour changes (F0, F2)
// followed by nibble-sized colours, and coordinate lists.
Bytes picture_like(std::size_t commands) {
    Bytes picture;
    for (std::size_t i = 0; i < commands; ++i) {
        picture.insert(picture.end(), {0xF0, static_cast<std::uint8_t>(i % 16), 0xF2,
                                       static_cast<std::uint8_t>((i * 7) % 16), 0xF6});
        for (std::size_t j = 0; j < 6; ++j) picture.push_back(static_cast<std::uint8_t>(i + j));
    }
    picture.push_back(0xFF);
    return picture;
}

struct EdgeTree {
    const char* name;
    GameFiles tree;
};

std::vector<EdgeTree> edge_trees() {
    GameFiles many;
    for (unsigned n = 0; n < 256; ++n) {
        many["view/VIEW." + std::to_string(n)] = testsupport::text_like_bytes((n * 37) % 400, n);
    }
    return {
        {"empty resources",
         {{"lgc/RM.0", {}},
          {"pic/PIC.0", {}},
          {"view/VIEW.0", {}},
          {"snd/SND.0", {}},
          {"lgc/RM.1", {0x42}}}},
        {"65,535-byte resources",
         {{"lgc/RM.0", testsupport::text_like_bytes(65535, 1)},
          {"pic/PIC.1", testsupport::random_bytes(65535, 2)},
          {"view/VIEW.2", testsupport::byte_run(65535, 0x41)},
          {"snd/SND.3", testsupport::random_bytes(65535, 3)}}},
        {"256 resources of a kind", many},
        {"gaps in the numbering, no views",
         {{"lgc/RM.5", testsupport::text_like_bytes(300, 5)},
          {"lgc/RM.200", testsupport::text_like_bytes(20, 6)},
          {"pic/PIC.0", picture_like(40)},
          {"pic/PIC.255", testsupport::random_bytes(500, 7)},
          {"snd/SND.9", {0x08, 0x00, 0xFF, 0xFF}}}},
    };
}

TEST(RoundTrip, GeneratedTreesWithEdgeSizes) {
    for (const EdgeTree& edge : edge_trees()) {
        for (const std::vector<std::string>& target : kTargets) {
            EXPECT_EQ(round_trip(edge.tree, target), edge.tree)
                << edge.name << ", " << describe(target);
        }
    }
}

// Names that are no resource files are left out: leading zeros, other stems, deeper folders.
TEST(RoundTrip, OtherFilesAreIgnored) {
    GameFiles resources = {{"lgc/RM.0", {1, 2, 3}}, {"snd/SND.10", {4}}};
    GameFiles tree = resources;
    for (const char* other : {"lgc/RM.07", "lgc/RM.", "lgc/RM.1a", "lgc/OBJECT", "pic/RM.1",
                              "snd/SND.10.bak", "snd/old/SND.1", "RM.2", "view/-1"}) {
        tree[other] = {9, 9};
    }
    for (const std::vector<std::string>& target : kTargets) {
        EXPECT_EQ(round_trip(tree, target), resources) << describe(target);
    }
}

TEST(RoundTrip, SameTreeGivesSameBytes) {
    GameFiles tree = edge_trees()[3].tree;
    for (const std::vector<std::string>& target : kTargets) {
        EXPECT_EQ(build(tree, target), build(tree, target)) << describe(target);
    }
}

// Split over several volumes, every record is one that a directory entry locates.
TEST(RoundTrip, ListerFindsNoUnreferencedRecord) {
    testsupport::WorkDir dir;
    testsupport::write_game_files(dir.path, edge_trees()[2].tree);
    ASSERT_EQ(run_volbuild({"--volume-size", "20000"}).status, 0);
    ASSERT_TRUE(fs::exists("VOL.2"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(lister::run_lister(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::size_t lines = 0;
    for (unsigned v = 0; fs::exists("VOL" + std::to_string(v) + ".DRV"); ++v) {
        Bytes listing = testsupport::read_file("VOL" + std::to_string(v) + ".DRV");
        std::string text(listing.begin(), listing.end());
        EXPECT_EQ(text.find("Unreferenced"), std::string::npos) << text;
        lines += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    EXPECT_EQ(lines, 256u);
}

}  // namespace
}  // namespace volbuildtest
