#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/agi_game_builder.h"
#include "tests/support/example_games.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GameFiles;

// The files below `folder` of the examples, by path relative to examples/.
GameFiles committed_examples(const std::string& folder) {
    GameFiles files;
    for (const auto& [name, bytes] : testsupport::read_tree(fs::path(EXAMPLES_DIR) / folder)) {
        files[folder + "/" + name] = bytes;
    }
    return files;
}

// The entries of `files` below `folder`/, by path relative to it.
GameFiles below(const GameFiles& files, const std::string& folder) {
    GameFiles found;
    for (const auto& [name, bytes] : files) {
        if (name.rfind(folder + "/", 0) == 0) found[name.substr(folder.size() + 1)] = bytes;
    }
    return found;
}

TEST(Examples, CommittedFilesAreTheGeneratorsOutput) {
    testsupport::WorkDir dir;
    testsupport::write_game_files(dir.path, testsupport::example_files());
    GameFiles committed = committed_examples("v2");
    committed.merge(committed_examples("v3"));
    EXPECT_EQ(testsupport::read_tree(dir.path), committed);
}

struct ExampleRun {
    const char* folder;
    std::string arguments;
};

// Runs the built extractor on a copy of a sample game's files in an empty folder: it must
// write exactly the expected tree, and nothing on standard error.
TEST(Examples, ExtractorWritesTheExpectedTrees) {
    std::string v2_arguments;
    for (const char* name : testsupport::kExampleV2Inputs) v2_arguments += std::string(" ") + name;
    const ExampleRun runs[] = {
        {"v2", v2_arguments},
        {"v3", std::string(" ") + testsupport::kExampleV3Input},
    };
    for (const ExampleRun& run : runs) {
        GameFiles all = committed_examples(run.folder);
        GameFiles game = below(all, run.folder);
        GameFiles expected = below(game, "expected");
        std::erase_if(game, [](const auto& file) { return file.first.rfind("expected/", 0) == 0; });
        ASSERT_FALSE(expected.empty()) << run.folder;

        testsupport::WorkDir dir;
        testsupport::write_game_files(dir.path, game);
        std::string errors;
        int status = testsupport::run_command(std::string(GRAVICK_PATH) + run.arguments, &errors);
        EXPECT_EQ(status, 0) << run.folder;
        EXPECT_EQ(errors, "") << run.folder;

        GameFiles written = testsupport::read_tree(dir.path);
        for (const auto& [name, bytes] : game) written.erase(name);
        EXPECT_EQ(written, expected) << run.folder;
    }
}

}  // namespace
