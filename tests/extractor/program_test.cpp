// The built Gravick run as a program, the same way on every system the tools build for (under
// Wine for the Windows build): the exit statuses of the usage cases and of a failed write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "extractor/messages.h"
#include "platform/documentation.h"
#include "tests/support/example_games.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::run_program;

// Copies the AGI v2 sample game's files (not its expected tree) into the current folder.
void copy_v2_sample_game() {
    for (const auto& item : fs::directory_iterator(fs::path(EXAMPLES_DIR) / "v2")) {
        if (item.is_regular_file()) fs::copy_file(item.path(), item.path().filename());
    }
}

TEST(GravickProgram, UsageCasesEndWithStatusOneBeforeWritingAnything) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string errors;
    };
    const Case cases[] = {
        {"no inputs", {}, extractor::text::kUsage},
        {"five inputs",
         {"LOGDIR", "LOGDIR", "LOGDIR", "LOGDIR", "LOGDIR"},
         "Error: More than 4 input files given.\n"},
        {"input that does not say what it is",
         {"VOL.0"},
         "I don't know what file VOL.0 is supposed to be.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WorkDir dir;
        copy_v2_sample_game();
        const ProgramRun run = run_program(GRAVICK_PATH, c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, testsupport::with_system_line_ends(c.errors));
        EXPECT_EQ(run.output, "");
        EXPECT_FALSE(fs::exists("lgc"));
    }
}

TEST(GravickProgram, HelpIsTheUsageTextAndWhereTheDocumentationIsOnStandardOutput) {
    testsupport::WorkDir dir;
    const ProgramRun run = run_program(GRAVICK_PATH, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              testsupport::with_system_line_ends(std::string(extractor::text::kUsage) +
                                                 platform::documentation_line("Gravick")));
    EXPECT_EQ(run.errors, "");
}

// Anywhere but alone, and in any other spelling, --help and --version are file names as
// before; ./--help reaches a file of that name.
TEST(GravickProgram, HelpAndVersionBesideOtherArgumentsAreFileNames) {
    struct Case {
        std::vector<std::string> arguments;
        std::string errors_start;
    };
    const Case cases[] = {
        {{"--help", "LOGDIR"}, "I don't know what file --HELP is supposed to be.\n"},
        {{"LOGDIR", "--version"}, "--version: "},
        {{"-h"}, "-h: "},
        {{"-help"}, "-help: "},
        {{"--version=1"}, "--version=1: "},
        {{"./--help"}, "I don't know what file ./--HELP is supposed to be.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        testsupport::WorkDir dir;
        copy_v2_sample_game();
        testsupport::write_text("--help", "not a directory");  // a file of that name
        const ProgramRun run = run_program(GRAVICK_PATH, c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors.rfind(testsupport::with_system_line_ends(c.errors_start), 0), 0u)
            << run.errors;
        EXPECT_EQ(run.output, "");
        EXPECT_FALSE(fs::exists("lgc"));
    }
}

// A folder where an output file belongs: that file is reported, the others are still written.
TEST(GravickProgram, OutputThatCannotBeWrittenGivesStatusOne) {
    testsupport::WorkDir dir;
    copy_v2_sample_game();
    fs::create_directories("lgc/RM.0");
    const ProgramRun run = run_program(GRAVICK_PATH, {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors.rfind("lgc/RM.0: ", 0), 0u) << run.errors;
    EXPECT_EQ(testsupport::read_file("lgc/RM.1"),
              testsupport::read_file(fs::path(EXAMPLES_DIR) / "v2/expected/lgc/RM.1"));
}

}  // namespace
