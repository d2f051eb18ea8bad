// The artist's loop on a sample game: extract, agipng --cels, edit a cel, agipng import,
// volbuild; the rebuilt game, extracted again, holds the edited view and the rest unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "agidata/ega_colours.h"
#include "agidata/view.h"
#include "agipng/run.h"
#include "png/png_writer.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"
#include "tests/volbuild/volbuild_run.h"

namespace volbuildtest {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;

TEST(ImportedView, RebuiltGameHoldsTheEditedView) {
    const GameFiles tree = extract(example_game("v2"), {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"});
    ASSERT_TRUE(tree.count("view/VIEW.1"));
    GameFiles edited = tree;
    {
        testsupport::WorkDir dir;
        testsupport::write_game_files(dir.path, tree);
        ASSERT_EQ(agipng::run_agipng({"--cels", "view/VIEW.1"}), 0);
        // Cel 1 of loop 0 becomes a 2x2 cel: white, transparent, then two yellow.
        std::array<png::Rgb, 17> colours{};
        for (std::size_t i = 0; i < 16; ++i) {
            colours[i] = {agidata::kEgaColours[i][0], agidata::kEgaColours[i][1],
                          agidata::kEgaColours[i][2]};
        }
        const std::vector<std::uint8_t> pixels = {15, 16, 14, 14};
        auto workspace = png::make_workspace({});
        testsupport::write_file("VIEW.1/loop-0-cel-1.png",
                                png::write_png(*workspace, {2, 2, pixels, 2, 1}, {colours, 16}));
        testing::internal::CaptureStderr();
        ASSERT_EQ(agipng::run_agipng({"import", "VIEW.1"}), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        edited["view/VIEW.1"] = testsupport::read_file("view/VIEW.1");
    }
    ASSERT_NE(edited["view/VIEW.1"], tree.at("view/VIEW.1"));
    agidata::View view;
    ASSERT_EQ(agidata::read_view(edited["view/VIEW.1"], view).problem, agidata::ViewProblem::none);
    const agidata::ViewCel& cel = view.loops[0].cels[1];
    EXPECT_EQ(cel.width, 2);
    EXPECT_EQ(cel.pixels, (std::vector<std::uint8_t>{15, cel.transparent, 14, 14}));

    for (const std::vector<std::string>& target :
         {std::vector<std::string>{}, std::vector<std::string>{"--v3", "GR"}}) {
        EXPECT_EQ(with_plain_messages(round_trip(edited, target)), with_plain_messages(edited))
            << (target.empty() ? "v2" : "v3");
    }
}

}  // namespace
}  // namespace volbuildtest
