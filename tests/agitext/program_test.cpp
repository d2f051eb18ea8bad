/*
 * Checks agitext's command line from two sides. The first test starts the built program as a
 * process of its own and compares its standard output with the texts and with an in-process run.
 * The second passes wrong arguments to `run_agitext` and expects status 1, an exact message and no
 * catalogue in the folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "agitext/messages.h"
#include "agitools/version.h"
#include "platform/documentation.h"
#include "tests/agitext/agitext_run.h"
#include "tests/support/files.h"
#include "tests/support/text_game.h"
#include "tests/support/work_dir.h"

namespace agitexttest {
namespace {

TEST(Program, HelpVersionAndExportToStandardOutput) {
    testsupport::WorkDir dir;
    testsupport::write_game_files(dir.path, testsupport::text_game({}));
    const testsupport::ProgramRun help = testsupport::run_program(AGITEXT_PATH, {"--help"});
    EXPECT_EQ(help.status, 0);
    // Help and version are text, so their line ends follow the system. The catalogue further down
    // is compared without that conversion, since its bytes must be the same everywhere.
    EXPECT_EQ(help.output,
              testsupport::with_system_line_ends(std::string(agitext::text::kUsage) +
                                                 platform::documentation_line("agitext")));
    const testsupport::ProgramRun version = testsupport::run_program(AGITEXT_PATH, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, testsupport::with_system_line_ends(
                                  "agitext " + std::string(agitools::version) + "\n"));

    const testsupport::ProgramRun to_stdout =
        testsupport::run_program(AGITEXT_PATH, {"export", "-o", "-"});
    EXPECT_EQ(to_stdout.status, 0) << to_stdout.errors;
    const Outcome in_process = run_agitext({"export", "-o", "-"});
    EXPECT_EQ(to_stdout.output, in_process.output);  // the catalogue's bytes, unchanged
    // With "-" as the output, the catalogue goes to standard output only and no messages.pot may
    // appear beside the game.
    EXPECT_FALSE(testsupport::read_tree(".").count("messages.pot"));
}

TEST(Options, WrongCommandLinesShowTheUsageAndDoNothing) {
    testsupport::WorkDir dir;
    testsupport::write_game_files(dir.path, testsupport::text_game({}));
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, ""},
        {{"translate"}, "translate: unknown option.\n"},
        {{"export", "--frobnicate"}, "--frobnicate: unknown option.\n"},
        {{"export", "-o"}, "-o requires an argument that was not given.\n"},
        {{"export", "--dry-run"}, "--dry-run: not an option of this direction.\n"},
        {{"export", "extra"}, "extra: one argument too many.\n"},
        {{"import"}, "import needs the catalogue to read.\n"},
        {{"import", "-o", "x", "a.po"}, "-o: not an option of this direction.\n"},
        {{"import", "a.po", "b.po"}, "b.po: one argument too many.\n"},
        {{"export", "--charset"}, "--charset requires an argument that was not given.\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run_agitext(c.args);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.output, "");
        // Compared as a whole, so an additional line or a second message would fail as well.
        EXPECT_EQ(outcome.errors, std::string(c.message) + agitext::text::kUsage);
    }
    // Neither "cp" nor "12x" is a plain number, while 932 and 65001 are real code pages that use
    // more than one byte for some characters. The usage is not expected here, only the message.
    for (const char* page : {"cp", "12x", "4242", "932", "65001"}) {
        const Outcome outcome = run_agitext({"export", "--charset", page});
        EXPECT_EQ(outcome.status, 1) << page;
        EXPECT_NE(outcome.errors.find(
                      ": not a code page of one byte per character that this system knows.\n"),
                  std::string::npos)
            << page;
    }
    // The exports above gave no -o, so a page accepted by mistake could have left a catalogue in
    // the folder.
    EXPECT_EQ(testsupport::read_tree(".").count("messages.pot"), 0u);
    // This command line is well formed; it fails only when the catalogue is opened, and the
    // message has to name the file.
    const Outcome missing = run_agitext({"import", "absent.po"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("absent.po: "), std::string::npos);
}

}  // namespace
}  // namespace agitexttest
