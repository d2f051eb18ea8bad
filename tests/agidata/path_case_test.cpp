#include "agidata/path_case.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

TEST(PathCase, ExactNameWinsThenFirstCaseInsensitiveMatchPerComponent) {
    testsupport::WorkDir dir;
    testsupport::write_text("games/grvol.0", "a");
    testsupport::write_text("games/GrVol.1", "b");
    testsupport::write_text("games/grvol.1", "c");
    testsupport::write_text("VOL.2", "d");
    testsupport::write_text("vol.2", "e");

    EXPECT_EQ(agidata::resolve_path_case("GAMES/GRVOL.0"), "games/grvol.0");
    // "GrVol.1" sorts before "grvol.1" bytewise.
    EXPECT_EQ(agidata::resolve_path_case("GAMES/GRVOL.1"), "games/GrVol.1");
    EXPECT_EQ(agidata::resolve_path_case("games/grvol.1"), "games/grvol.1");
    EXPECT_EQ(agidata::resolve_path_case("VOL.2"), "VOL.2");
    EXPECT_EQ(agidata::resolve_path_case("Vol.2"), "VOL.2");
    // Nothing matches: the name comes back as given so that opening it fails as usual.
    EXPECT_EQ(agidata::resolve_path_case("GAMES/GRVOL.7"), "GAMES/GRVOL.7");
}

}  // namespace
