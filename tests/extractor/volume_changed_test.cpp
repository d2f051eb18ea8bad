// Volume files cut or removed while a run reads them: the extractor opens the volume again for
// every resource, so a change between two lookups is staged here between two find_resource
// calls. The lookups after it report what they find, and never read stale bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "extractor/run.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using agidata::ResourceKind;

TEST(VolumeChanged, CutOrRemovedBetweenLookups) {
    testsupport::WorkDir work;
    for (const char* name : {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR", "VOL.0", "VOL.1"}) {
        fs::copy_file(fs::path(EXAMPLES_DIR) / "v2" / name, name);
    }
    extractor::ExtractorRun run;
    for (const char* name : {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"}) {
        run.images[run.image_count].bytes = testsupport::read_file(name);
        ASSERT_TRUE(extractor::classify_input(run, name));
        ++run.image_count;
    }
    const auto expected = testsupport::read_tree(fs::path(EXAMPLES_DIR) / "v2/expected");
    auto found = extractor::find_resource(run, ResourceKind::Logic, 3);  // volume 1 at 0
    ASSERT_TRUE(found);
    EXPECT_EQ(testsupport::Bytes(found->begin(), found->end()), expected.at("lgc/RM.3"));

    // VOL.1 cut inside view 1's data (header at 1888), then inside picture 1's header (1771).
    fs::resize_file("VOL.1", 1898);
    found = extractor::find_resource(run, ResourceKind::View, 1);
    ASSERT_TRUE(found);
    const testsupport::Bytes& view = expected.at("view/VIEW.1");
    ASSERT_EQ(found->size(), view.size());
    // The five bytes still there after the header, then zeros, never bytes of an earlier lookup.
    EXPECT_EQ(testsupport::Bytes(found->begin(), found->begin() + 5),
              testsupport::Bytes(view.begin(), view.begin() + 5));
    EXPECT_EQ(std::count(found->begin() + 5, found->end(), 0),
              static_cast<std::ptrdiff_t>(view.size() - 5));
    fs::resize_file("VOL.1", 1773);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(extractor::find_resource(run, ResourceKind::Picture, 1));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "pic/PIC.1 not found in volume 1 at position 6eb.\npic/PIC.1 not found.\n");

    // VOL.0 removed: its resources are reported with the system's text.
    fs::remove("VOL.0");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(extractor::find_resource(run, ResourceKind::Sound, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "snd/SND.0: VOL.0: No such file or directory\n");
}

}  // namespace
