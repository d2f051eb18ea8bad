// The built vollayout run in a copy of the AGI v2 sample game of examples/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/lister/game_files.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace listertest {
namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& path) {
    testsupport::Bytes bytes = testsupport::read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(VollayoutExamples, ListsBothVolumesOfTheV2SampleGame) {
    testsupport::WorkDir work;
    for (const auto& item : fs::directory_iterator(fs::path(EXAMPLES_DIR) / "v2")) {
        if (item.is_regular_file()) fs::copy_file(item.path(), item.path().filename());
    }

    testsupport::ProgramRun run = testsupport::run_program(VOLLAYOUT_PATH, {});

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    // Logic 2 is absent from the game; the volumes hold their resources in kind order, and VOL.1
    // ends with a stale record that no directory names. The same bytes on every system but for
    // the line ends (CR LF on Windows).
    EXPECT_EQ(text_of("VOL0.DRV"), testsupport::with_system_line_ends("r0\nr1\np0\nv0\ns0\n"));
    EXPECT_EQ(text_of("VOL1.DRV"),
              testsupport::with_system_line_ends(
                  "r3\np1\nv1\ns1\n; Unreferenced resource in VOL.1 at position $7d6\n"));
    EXPECT_FALSE(fs::exists("VOL2.DRV"));
}

}  // namespace
}  // namespace listertest
