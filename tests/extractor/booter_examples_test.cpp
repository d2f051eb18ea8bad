// The booter disk images kept in examples/, and the built extractor run on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/booter_games.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using Tree = std::map<std::string, Bytes>;

Tree committed_booter_examples() {
    Tree files;
    for (const char* folder : testsupport::kBooterExampleFolders) {
        for (const auto& [name, bytes] : testsupport::read_tree(fs::path(EXAMPLES_DIR) / folder)) {
            files[std::string(folder) + "/" + name] = bytes;
        }
    }
    return files;
}

TEST(BooterExamples, CommittedFilesAreTheGeneratorsOutput) {
    EXPECT_EQ(committed_booter_examples(), testsupport::booter_example_files());
}

// The built extractor, run in an empty folder on a copy of each example's image, writes exactly
// the example's expected tree, with nothing on standard error.
TEST(BooterExamples, ExtractorWritesTheExpectedTrees) {
    for (const char* folder : testsupport::kBooterExampleFolders) {
        SCOPED_TRACE(folder);
        fs::path example = fs::path(EXAMPLES_DIR) / folder;
        Tree expected = testsupport::read_tree(example / "expected");
        ASSERT_FALSE(expected.empty());

        testsupport::WorkDir dir;
        testsupport::write_file("DISK1.IMG", testsupport::read_file(example / "DISK1.IMG"));
        std::string errors;
        int status = testsupport::run_command(std::string(GRAVICK_PATH) + " DISK1.IMG", &errors);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(errors, "");
        Tree written = testsupport::read_tree(dir.path);
        written.erase("DISK1.IMG");
        EXPECT_EQ(written, expected);
        for (const char* made : {"lgc", "interp", "pic", "view", "snd"}) {
            EXPECT_TRUE(fs::is_directory(made)) << made;
        }
    }
}

}  // namespace
