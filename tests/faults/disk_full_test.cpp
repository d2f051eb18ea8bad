// The three programs on a small tmpfs that fills up in the middle of their outputs: each output
// that does not fit is reported with the system's text, the status is 1, the converter's earlier
// VGM stays as it was, and nothing else is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "tests/faults/tool_run.h"
#include "tests/support/skip.h"
#include "tests/support/work_dir.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFiller = "filler";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(DiskFull, ExtractorReportsEveryOutputThatDoesNotFit) {
    testsupport::WorkDir work;
    TmpfsMount disk(work.path / "disk", "512k");
    if (!disk.mounted) AGITOOLS_SKIP_TEST(disk.skip_reason);
    copy_sample_game("v2", disk.path);
    for (const char* folder : {"lgc", "pic", "view", "snd"})
        fs::create_directory(disk.path / folder);
    // Every sample resource fits one page: the first two outputs fit, the others do not.
    fill_leaving_pages(disk.path, kFiller, 2);
    const auto with_filler = entries_below(disk.path);

    ToolRun run = run_tool(GRAVICK_PATH, {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"}, disk.path);

    EXPECT_EQ(run.status, 1);
    const auto expected = expected_tree("v2");
    std::set<std::string> failed;
    for (const std::string& line : lines_of(run.err)) {
        const std::string suffix = ": No space left on device";
        ASSERT_GT(line.size(), suffix.size()) << line;
        ASSERT_EQ(line.substr(line.size() - suffix.size()), suffix) << line;
        failed.insert(line.substr(0, line.size() - suffix.size()));
    }
    EXPECT_EQ(failed.size(), expected.size() - 2);
    const auto after = entries_below(disk.path);
    for (const auto& [name, bytes] : expected) {
        ASSERT_TRUE(after.count(name)) << name;
        // An output that did not fit stays as the empty file its creation left.
        EXPECT_EQ(after.at(name),
                  failed.count(name) ? std::string() : std::string(bytes.begin(), bytes.end()))
            << name;
    }
    // Apart from the outputs, everything is as it was.
    auto rest = after;
    for (const auto& [name, bytes] : expected) rest.erase(name);
    EXPECT_EQ(rest, with_filler);
}

TEST(DiskFull, ListerReportsTheListingThatDoesNotFit) {
    testsupport::WorkDir work;
    TmpfsMount disk(work.path / "disk", "512k");
    if (!disk.mounted) AGITOOLS_SKIP_TEST(disk.skip_reason);
    copy_sample_game("v2", disk.path);
    fill_leaving_pages(disk.path, kFiller, 1);
    const auto before = entries_below(disk.path);

    ToolRun run = run_tool(VOLLAYOUT_PATH, {}, disk.path);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "VOL1.DRV: No space left on device\n");
    auto after = entries_below(disk.path);
    EXPECT_FALSE(after.at("VOL0.DRV").empty());
    EXPECT_EQ(after.at("VOL1.DRV"), "");
    after.erase("VOL0.DRV");
    after.erase("VOL1.DRV");
    EXPECT_EQ(after, before);
}

TEST(DiskFull, ConverterKeepsTheEarlierVgmAndLeavesNoTemporaryFile) {
    testsupport::WorkDir work;
    TmpfsMount disk(work.path / "disk", "512k");
    if (!disk.mounted) AGITOOLS_SKIP_TEST(disk.skip_reason);
    fs::copy_file(fs::path(EXAMPLES_DIR) / "v3/expected/snd/SND.1", disk.path / "SND.1");
    testsupport::write_file(disk.path / "theme.vgm", Bytes(300, 0x5A));
    fill_leaving_pages(disk.path, kFiller, 0);
    const auto before = entries_below(disk.path);

    ToolRun run = run_tool(TOLLISEND_PATH, {"SND.1", "theme.vgm", "--overwrite"}, disk.path);

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "theme.vgm: No space left on device\n");
    EXPECT_EQ(entries_below(disk.path), before);
}

}  // namespace
}  // namespace faulttest
