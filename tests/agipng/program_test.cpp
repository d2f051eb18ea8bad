// agipng's runs, in-process and as the built program: options, names, messages, exit status,
// and outputs replaced whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "agipng/messages.h"
#include "agipng/run.h"
#include "agitools/version.h"
#include "platform/documentation.h"
#include "tests/agipng/agipng_run.h"
#include "tests/support/files.h"
#include "tests/support/skip.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;

// The tests feed this to agipng as a picture, under PIC names or after --picture.
const Bytes kLine = {0xF0, 0x04, 0xF6, 0x0A, 0x0A, 0x0E, 0x0C, 0xFF};
// A view that draws without complaint. It has two loops, which is why the animation test expects
// loop-0 and loop-1 files from it.
const Bytes kView = {0x00, 0x00, 0x02, 0x17, 0x00, 0x09, 0x00, 0x0c, 0x00, 0x01, 0x06, 0x00, 0x01,
                     0x03, 0x00, 0x03, 0x02, 0x8f, 0x41, 0x12, 0x00, 0x21, 0x00, 0x48, 0x69, 0x00};
// A view that must be refused: the expected message places the fault in loop 0, cel 0.
const Bytes kRunPastWidth = {0x00, 0x00, 0x01, 0x00, 0x00, 0x07, 0x00, 0x01,
                             0x03, 0x00, 0x02, 0x01, 0x0f, 0x13, 0x00};

using agipngtest::Result;
using agipngtest::run;

// The names of the files in `folder`, sorted.
std::vector<std::string> files_in(const fs::path& folder) {
    // Folders are listed by name like files, and their contents are not entered.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted to compare with literal
    // lists. The order is by character code, which puts PIC.2.png before file.
    std::sort(names.begin(), names.end());
    return names;
}

bool is_png(const fs::path& path) {
    const Bytes bytes = testsupport::read_file(path);
    // The size test comes first and guards the indexing. Bytes 1 to 3 of a PNG's signature spell
    // its name, so the filler of x characters used below does not pass.
    return bytes.size() > 8 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

TEST(Program, HelpVersionAndUsage) {
    testsupport::WorkDir dir;
    const std::string usage = agipng::kUsage;
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string output;
        std::string errors;
    };
    // Help and version go to standard output with status 0. Mistakes give status 1 and leave
    // standard output empty, with the usage on standard error after any message. An option without
    // a file, as with --priority alone, counts as no work and brings just the usage, and -5 is
    // read as the value of --delay, not as another option.
    const Case cases[] = {
        {{"--help"}, 0, usage + platform::documentation_line("agipng"), ""},
        {{"--version"}, 0, std::string("agipng ") + agitools::version + "\n", ""},
        {{}, 1, "", usage},
        {{"--priority"}, 1, "", usage},
        {{"--colour", "PIC.1"}, 1, "", "agipng: unknown option --colour\n" + usage},
        {{"--scale", "9", "PIC.1"},
         1,
         "",
         "agipng: --scale takes a whole number from 1 to 8, not '9'\n" + usage},
        {{"--delay", "-5", "VIEW.1"},
         1,
         "",
         "agipng: --delay takes a whole number of milliseconds from 0 to 65535, not '-5'\n" +
             usage},
        {{"PIC.1", "-o"}, 1, "", "agipng: -o needs a value\n" + usage},
    };
    for (const Case& c : cases) {
        const testsupport::ProgramRun program = testsupport::run_program(AGIPNG_PATH, c.args);
        // The case without arguments has no first element to name it by.
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(program.status, c.status) << what;
        // A child process writes the platform's own line ends, so the expected text is converted
        // before comparing.
        EXPECT_EQ(program.output, testsupport::with_system_line_ends(c.output)) << what;
        EXPECT_EQ(program.errors, testsupport::with_system_line_ends(c.errors)) << what;
    }
    EXPECT_TRUE(files_in(".").empty());
}

TEST(Program, KindsFromNamesAndOptions) {
    testsupport::WorkDir dir;
    fs::create_directories("game/pic");
    fs::create_directories("game/view");
    testsupport::write_file("game/pic/PIC.12", kLine);
    testsupport::write_file("game/pic/pic.3", kLine);
    testsupport::write_file("game/view/View.4", kView);
    testsupport::write_file("picture.bin", kLine);
    testsupport::write_file("sprite.bin", kView);

    // This has the name of an output from an earlier run. The .png ending keeps it from counting
    // as PIC.n, so a wildcard that also catches old outputs does not draw them again.
    testsupport::write_file("PIC.7.png", kLine);
    // Names match in any mix of cases. --priority holds for the whole run: PIC.12 stands before it
    // and still gets its priority image. The two unnamed kinds cost the status but do not stop the
    // files around them.
    Result r = run({"game/pic/PIC.12", "--priority", "game/pic/pic.3", "game/view/View.4",
                    "picture.bin", "PIC.7.png"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors,
              "picture.bin: the name tells neither PIC.n nor VIEW.n; give --picture or --view "
              "before it\n"
              "PIC.7.png: the name tells neither PIC.n nor VIEW.n; give --picture or --view "
              "before it\n");
    for (const char* name :
         {"PIC.12.png", "PIC.12.priority.png", "pic.3.png", "pic.3.priority.png", "View.4.png"}) {
        EXPECT_TRUE(is_png(name)) << name;
    }
    EXPECT_FALSE(fs::exists("picture.bin.png"));
    EXPECT_FALSE(fs::exists("PIC.7.png.png"));

    // --picture and --view settle the kind where the name does not, each given just before its
    // file here. The out folder does not exist yet, so the run has to create it.
    r = run({"-o", "out", "--picture", "picture.bin", "--view", "sprite.bin", "--", "--odd-name"});
    EXPECT_EQ(r.status, 1);  // "--odd-name" is a file after "--", and there is none
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the prefix. What follows is the system's own wording and is left unchecked.
    EXPECT_EQ(r.errors.rfind("--odd-name: ", 0), 0u) << r.errors;
    EXPECT_EQ(files_in("out"), (std::vector<std::string>{"picture.bin.png", "sprite.bin.png"}));
}

TEST(Program, DamagedViewsAreNamedAndTheOtherFilesStillDrawn) {
    testsupport::WorkDir dir;
    testsupport::write_file("VIEW.5", kRunPastWidth);
    testsupport::write_file("VIEW.6", {0x0f, 0xf0, 0x01, 0x00, 0x00, 0x07, 0x00});
    testsupport::write_file("VIEW.7", {0x01, 0x01, 0x01});
    testsupport::write_file("VIEW.1", kView);
    testsupport::write_file("PIC.1", kLine);
    // Good files stand between and after the bad ones, so a run that stopped at the first failure
    // would leave PIC.1.png or VIEW.1.png missing.
    const Result r = run({"VIEW.5", "VIEW.6", "PIC.1", "VIEW.7", "missing/PIC.2", "VIEW.1"});
    EXPECT_EQ(r.status, 1);
    const std::string expected_start =
        "VIEW.5: loop 0, cel 0: a row's runs pass the cel's width; no PNG written\n"
        "VIEW.6: an AGI256 view (256 colours), which is not drawn; no PNG written\n"
        "VIEW.7: the header is cut short by the end of the file; no PNG written\n"
        "missing/PIC.2: ";
    // The comparison ends after the missing file's name, since the reason that follows comes from
    // the system.
    EXPECT_EQ(r.errors.substr(0, expected_start.size()), expected_start);
    EXPECT_EQ(files_in("."), (std::vector<std::string>{"PIC.1", "PIC.1.png", "VIEW.1", "VIEW.1.png",
                                                       "VIEW.5", "VIEW.6", "VIEW.7"}));
}

TEST(Program, AnimationsPerLoop) {
    testsupport::WorkDir dir;
    testsupport::write_file("VIEW.1", kView);
    const Result r = run({"--animate", "--delay", "40", "VIEW.1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.errors, "");
    // --animate adds a file for each loop and still writes the ordinary VIEW.1.png.
    EXPECT_EQ(files_in("."), (std::vector<std::string>{"VIEW.1", "VIEW.1.loop-0.png",
                                                       "VIEW.1.loop-1.png", "VIEW.1.png"}));
}

TEST(Program, ExistingPngsAreReplacedWithNothingLeftBehind) {
    testsupport::WorkDir dir;
    testsupport::write_file("PIC.1", kLine);
    // The old file is much longer than the new PNG, so writing over its start without cutting it
    // would leave the size at 5000.
    testsupport::write_file("PIC.1.png", Bytes(5000, 'x'));
    EXPECT_EQ(run({"PIC.1"}).status, 0);
    EXPECT_TRUE(is_png("PIC.1.png"));
    EXPECT_LT(fs::file_size("PIC.1.png"), 5000u);
    // An exact listing also catches a temporary file left beside the result.
    EXPECT_EQ(files_in("."), (std::vector<std::string>{"PIC.1", "PIC.1.png"}));
}

TEST(Program, APngReachedThroughALinkIsReplacedWhereItIsAndKeepsItsPermissions) {
    testsupport::WorkDir dir;
    testsupport::write_file("PIC.1", kLine);
    fs::create_directories("art");
    testsupport::write_file("art/title.png", Bytes(5000, 'x'));
    // Owner-only permissions differ from what a new file commonly gets, so losing them in the
    // replacement would show.
    fs::permissions("art/title.png", fs::perms::owner_read | fs::perms::owner_write);
    std::error_code error;
    // The target is resolved from the folder that holds the link, here the current one. The
    // overload with an error code does not throw where the system refuses links, and the test is
    // skipped instead.
    fs::create_symlink("art/title.png", "PIC.1.png", error);
    if (error) AGITOOLS_SKIP_TEST("no symbolic links here: " + error.message());
    EXPECT_EQ(run({"PIC.1"}).status, 0);
    // The link must stay a link and the new bytes must land in its target. Renaming a finished
    // file over PIC.1.png itself would turn the link into a plain file.
    EXPECT_TRUE(fs::is_symlink("PIC.1.png"));
    EXPECT_TRUE(is_png("art/title.png"));
    EXPECT_EQ(fs::status("art/title.png").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(files_in("art"), std::vector<std::string>{"title.png"});
}

TEST(Program, FailedWritesKeepTheOlderPng) {
    testsupport::WorkDir dir;
    testsupport::write_file("PIC.1", kLine);
    testsupport::write_file("PIC.2", kLine);
    // PIC.1.png is a folder that the new file cannot replace; "file" is not a folder at all.
    fs::create_directories("PIC.1.png");
    // The file inside shows afterwards that the folder was neither emptied nor replaced.
    testsupport::write_file("PIC.1.png/kept", {1, 2, 3});
    testsupport::write_file("file", {});
    Result r = run({"PIC.1", "PIC.2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors.rfind("PIC.1.png: ", 0), 0u) << r.errors;
    EXPECT_EQ(testsupport::read_file("PIC.1.png/kept"), (Bytes{1, 2, 3}));
    // PIC.2.png is there although PIC.1 failed before it, and the failed write has left no
    // temporary file.
    EXPECT_EQ(files_in("."),
              (std::vector<std::string>{"PIC.1", "PIC.1.png", "PIC.2", "PIC.2.png", "file"}));
    r = run({"-o", "file", "PIC.2"});
    EXPECT_EQ(r.status, 1);
    // The message names the output that could not be written, not the input PIC.2.
    EXPECT_EQ(r.errors.rfind("file/PIC.2.png: ", 0), 0u) << r.errors;
}

TEST(Program, SampleGamesPicturesAndViews) {
    testsupport::WorkDir dir;
    std::vector<std::string> args = {"--priority", "--animate", "-o", "out"};
    std::size_t inputs = 0;
    for (const char* game : {"v2", "v3"}) {
        for (const char* kind : {"pic", "view"}) {
            for (const auto& entry :
                 fs::directory_iterator(fs::path(EXAMPLES_DIR) / game / "expected" / kind)) {
                args.push_back(entry.path().string());
                ++inputs;
            }
        }
    }
    // Without this count, sample folders that had become empty or gained files would show up less
    // clearly further down.
    ASSERT_EQ(inputs, 8u);
    const testsupport::ProgramRun program = testsupport::run_program(AGIPNG_PATH, args);
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(program.errors, "");
    EXPECT_EQ(program.output, "");
    // v2 and v3 name their resources alike: the later game's files replace the earlier's.
    EXPECT_EQ(files_in("out"),
              (std::vector<std::string>{"PIC.0.png", "PIC.0.priority.png", "PIC.1.png",
                                        "PIC.1.priority.png", "PIC.2.png", "PIC.2.priority.png",
                                        "VIEW.0.loop-0.png", "VIEW.0.png", "VIEW.1.loop-0.png",
                                        "VIEW.1.png"}));
}

}  // namespace
