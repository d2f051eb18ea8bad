// Every program of the toolset run as a built program with --help or --version as its only
// argument: the answer on standard output, nothing on standard error, status 0, and nothing
// written in the folder it runs in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "agitools/version.h"
#include "built_programs.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;

bool folder_is_empty(const fs::path& folder) {
    return fs::directory_iterator(folder) == fs::directory_iterator();
}

TEST(HelpAndVersion, ListedProgramsAreBuilt) {
    // Gravick is the first program of the list; an empty table would test nothing.
    ASSERT_GT(std::size(kBuiltPrograms), 0u);
    EXPECT_STREQ(kBuiltPrograms[0].name, "Gravick");
}

TEST(HelpAndVersion, HelpPrintsTheUsageTextAndWhereTheDocumentationIs) {
    for (const BuiltProgram& program : kBuiltPrograms) {
        SCOPED_TRACE(program.name);
        testsupport::WorkDir dir;
        const testsupport::ProgramRun run = testsupport::run_program(program.path, {"--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        const std::string last_line = testsupport::with_system_line_ends(
            std::string("\n").append(program.documentation) + "\n");
        ASSERT_GT(run.output.size(), last_line.size()) << run.output;
        EXPECT_EQ(run.output.substr(run.output.size() - last_line.size()), last_line) << run.output;
        // The usage text before that line shows how to call the program by its name.
        EXPECT_LT(run.output.find(program.name), run.output.size() - last_line.size())
            << run.output;
        EXPECT_TRUE(folder_is_empty(dir.path));
    }
}

// The README, which the Windows ZIP holds beside the programs in place of the manual pages, has a
// section headed by each program's name, as the Windows --help names it.
TEST(HelpAndVersion, TheReadmeHasASectionOnEveryProgram) {
    const testsupport::Bytes bytes = testsupport::read_file(README_PATH);
    const std::string readme(bytes.begin(), bytes.end());
    ASSERT_FALSE(readme.empty());
    for (const BuiltProgram& program : kBuiltPrograms) {
        EXPECT_NE(readme.find("\n## " + std::string(program.name) + ": "), std::string::npos)
            << program.name;
    }
}

TEST(HelpAndVersion, VersionPrintsTheNameAndTheProjectsVersion) {
    for (const BuiltProgram& program : kBuiltPrograms) {
        SCOPED_TRACE(program.name);
        testsupport::WorkDir dir;
        const testsupport::ProgramRun run = testsupport::run_program(program.path, {"--version"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.output, testsupport::with_system_line_ends(std::string(program.name) + " " +
                                                                 agitools::version + "\n"));
        EXPECT_TRUE(folder_is_empty(dir.path));
    }
}

}  // namespace
