// The built vollayout run in a copy of the AGI v2 sample game of examples/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/work_dir.h"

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

    std::string errors;
    int status = testsupport::run_command(std::string("'") + VOLLAYOUT_PATH + "'", &errors);

    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
    // Logic 2 is absent from the game; the volumes hold their resources in kind order, and VOL.1
    // ends with a stale record that no directory names.
    EXPECT_EQ(text_of("VOL0.DRV"), "r0\nr1\np0\nv0\ns0\n");
    EXPECT_EQ(text_of("VOL1.DRV"),
              "r3\np1\nv1\ns1\n; Unreferenced resource in VOL.1 at position $6c5\n");
    EXPECT_FALSE(fs::exists("VOL2.DRV"));
}

}  // namespace
