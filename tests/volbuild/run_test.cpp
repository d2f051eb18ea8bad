// volbuild's command line, errors and file handling: a run that fails writes nothing and leaves
// the game's files as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/sample_data.h"
#include "tests/support/skip.h"
#include "tests/support/work_dir.h"
#include "tests/volbuild/volbuild_run.h"
#include "volbuild/messages.h"

namespace volbuildtest {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;

// Valid resources for the cases where only the arguments are wrong, so the expected message can
// come from nothing but the command line.
const GameFiles kSmallTree = {{"lgc/RM.0", {1, 2, 3}}, {"pic/PIC.4", {0xF0, 0x01, 0xFF}}};

// One failing run. The directory must hold exactly these files before and after it, and errors is
// the complete text expected on standard error, apart from notes about unknown message forms, so
// an extra message fails the case too.
struct ErrorCase {
    const char* name;
    GameFiles files;
    std::vector<std::string> args;
    std::string errors;
};

// Unknown options and missing arguments are answered with the message and then the usage text. A
// bad volume size or prefix gets the message alone, so those cases do not use this helper.
std::string usage_after(const std::string& line) {
    return line + volbuild::text::kUsage;
}

TEST(Run, ErrorsWriteNothing) {
    GameFiles many_logics;
    // A record is its data plus a 5-byte header, so 65535 bytes make a record of 65540, exactly
    // the volume size that the case sets. Each logic then fills one volume, and 17 logics need one
    // more than the 16 allowed.
    for (unsigned n = 0; n < 17; ++n) {
        many_logics["lgc/RM." + std::to_string(n)] = testsupport::random_bytes(65535, n);
    }
    // Two records of over 100 bytes cannot share a volume of 110, so the run needs a volume 1;
    // --nocompress keeps the zero bytes from shrinking. With the 11-letter prefix the volume's
    // name has 11 + 5 = 16 characters, one past the limit of 15.
    GameFiles two_volumes = {{"lgc/RM.0", Bytes(100)}, {"lgc/RM.1", Bytes(100)}};
    const ErrorCase cases[] = {
        {"number above 255",
         {{"lgc/RM.1", {1}}, {"lgc/RM.256", {2}}},
         {},
         "lgc/RM.256: resource number above 255.\n"},
        {"number far above 255",
         {{"snd/SND.99999999999999999999", {2}}, {"snd/SND.1", {1}}},
         {"--v3", "GR"},
         "snd/SND.99999999999999999999: resource number above 255.\n"},
        {"resource of 65,536 bytes",
         {{"lgc/RM.1", {1}}, {"pic/PIC.3", Bytes(65536, 7)}},
         {},
         "pic/PIC.3: longer than 65535 bytes.\n"},
        {"every file in error is named",
         {{"view/VIEW.300", {1}}, {"view/VIEW.2", Bytes(70000)}},
         {},
         "view/VIEW.2: longer than 65535 bytes.\nview/VIEW.300: resource number above 255.\n"},
        {"resource that cannot be read",
         {{"lgc/RM.1", {1}}, {"lgc/RM.3/notes", {2}}},
         {},
         "lgc/RM.3: Is a directory\n"},
        {"every resource that cannot be read is named",
         {{"lgc/RM.1/notes", {1}}, {"lgc/RM.2", {2}}, {"snd/SND.0/notes", {3}}},
         {},
         "lgc/RM.1: Is a directory\nsnd/SND.0: Is a directory\n"},
        {"record larger than a volume",
         {{"lgc/RM.0", Bytes(100)}},
         {"--volume-size", "104"},
         "lgc/RM.0: its record of 105 bytes does not fit in a volume of 104 bytes.\n"},
        {"more than 16 volumes",
         many_logics,
         {"--volume-size", "65540"},
         volbuild::text::kTooManyVolumes},
        {"no resources", {{"lgc/OBJECT", {1}}}, {}, volbuild::text::kNoResources},
        {"volume name past 15 characters",
         two_volumes,
         {"--v3", "ABCDEFGHIJK", "--nocompress", "--volume-size", "110"},
         "ABCDEFGHIJKVOL.1: volume file name longer than 15 characters; the game could not "
         "read it.\n"},
        {"volume size 0",
         kSmallTree,
         {"--volume-size", "0"},
         "0: not a volume size (a number of bytes from 1 to 4294967295).\n"},
        {"volume size with a unit",
         kSmallTree,
         {"--volume-size", "12k"},
         "12k: not a volume size (a number of bytes from 1 to 4294967295).\n"},
        {"negative volume size",
         kSmallTree,
         {"--volume-size", "-5"},
         "-5: not a volume size (a number of bytes from 1 to 4294967295).\n"},
        {"volume size past 32 bits",
         kSmallTree,
         {"--volume-size", "4294967296"},
         "4294967296: not a volume size (a number of bytes from 1 to 4294967295).\n"},
        {"prefix that names a separate directory",
         kSmallTree,
         {"--v3", "view"},
         "view: not usable as a prefix, since viewDIR would not be read as a combined "
         "directory.\n"},
        {"prefix that holds DIR",
         kSmallTree,
         {"--v3", "xdirx"},
         "xdirx: not usable as a prefix, since xdirxDIR would not be read as a combined "
         "directory.\n"},
        {"unknown option",
         kSmallTree,
         {"--overwrite", "--v2"},
         usage_after("--v2: unknown option.\n")},
        {"file name given", kSmallTree, {"LOGDIR"}, usage_after("LOGDIR: unknown option.\n")},
        {"--v3 without its prefix",
         kSmallTree,
         {"--v3"},
         usage_after("--v3 requires an argument that was not given.\n")},
        {"--volume-size without its number",
         kSmallTree,
         {"--volume-size"},
         usage_after("--volume-size requires an argument that was not given.\n")},
    };
    for (const ErrorCase& c : cases) {
        testsupport::WorkDir dir;
        testsupport::write_game_files(dir.path, c.files);
        Outcome outcome = run_volbuild(c.args);
        EXPECT_EQ(outcome.status, 1) << c.name;
        // Contents such as {1, 2, 3} are no real logics, so volbuild may note that it cannot tell
        // their message form. Those notes are dropped because they say nothing about the error
        // under test.
        EXPECT_EQ(without_unknown_form_notes(outcome.errors), c.errors) << c.name;
        EXPECT_EQ(testsupport::read_tree(dir.path), c.files) << c.name;
    }
}

// Any file that the run would write, existing, stops it before anything is written.
TEST(Run, ExistingFilesAreNotReplacedWithoutOverwrite) {
    // At 5 + 100 = 105 bytes a record, a volume size of 110 puts the two AGI v2 records in VOL.0
    // and VOL.1, which makes VOL.1 an output that can be in the way.
    GameFiles tree = {{"lgc/RM.0", Bytes(100)}, {"snd/SND.1", Bytes(100)}};
    struct ExistingCase {
        std::vector<std::string> args;
        const char* existing;
    };
    const ExistingCase cases[] = {
        {{"--volume-size", "110"}, "LOGDIR"}, {{"--volume-size", "110"}, "SNDDIR"},
        {{"--volume-size", "110"}, "VOL.1"},  {{"--v3", "GR", "--volume-size", "110"}, "GRDIR"},
        {{"--v3", "GR"}, "GRVOL.0"},
    };
    for (const ExistingCase& c : cases) {
        testsupport::WorkDir dir;
        GameFiles files = tree;
        files[c.existing] = {0xAA};
        testsupport::write_game_files(dir.path, files);
        Outcome outcome = run_volbuild(c.args);
        EXPECT_EQ(outcome.status, 1) << c.existing;
        EXPECT_EQ(outcome.errors,
                  std::string(c.existing) +
                      ": File already exists, and --overwrite was not specified.\n");
        // The expected files include the planted byte 0xAA, so this shows both that the old file
        // kept its content and that no other output appeared beside it.
        EXPECT_EQ(testsupport::read_tree(dir.path), files) << c.existing;
    }
}

// A folder where a volume would go stops the run before anything is replaced.
TEST(Run, FolderInTheWayOfAnOutput) {
    testsupport::WorkDir dir;
    // Writing VOL.0/keep makes VOL.0 a folder. A finished run would replace the byte in LOGDIR, so
    // finding it unchanged shows that the old game was left whole.
    GameFiles files = {{"lgc/RM.0", {1}}, {"LOGDIR", {7}}, {"VOL.0/keep", {8}}};
    testsupport::write_game_files(dir.path, files);
    Outcome outcome = run_volbuild({"--overwrite"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(without_unknown_form_notes(outcome.errors),
              "VOL.0: " + std::make_error_code(std::errc::is_a_directory).message() + "\n");
    EXPECT_EQ(testsupport::read_tree(dir.path), files);
}

// --overwrite replaces the game's files; volumes that the new game does not use are left as
// they were, each named.
TEST(Run, OverwriteReplacesAndNamesOldVolumes) {
    testsupport::WorkDir dir;
    // VOL.7 follows a gap in the numbering, so the search for old volumes may not stop at the
    // first missing one. VOL.16 lies past the last possible volume, 15, and is expected to stay
    // without being named.
    GameFiles old_game = {{"LOGDIR", {0}}, {"VOL.0", {1}}, {"VOL.1", {2}},
                          {"VOL.2", {3}},  {"VOL.7", {4}}, {"VOL.16", {5}}};
    testsupport::write_game_files(dir.path, old_game);
    testsupport::write_game_files(dir.path, {{"lgc/RM.0", Bytes(100, 1)}});
    Outcome outcome = run_volbuild({"--overwrite"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(without_unknown_form_notes(outcome.errors),
              "VOL.1: left alone; the new directories do not refer to it.\n"
              "VOL.2: left alone; the new directories do not refer to it.\n"
              "VOL.7: left alone; the new directories do not refer to it.\n");
    GameFiles after = testsupport::read_tree(dir.path);
    // One logic makes one 3-byte entry, and volume 0 at offset 0 is written as three zero bytes.
    // The old LOGDIR had a single byte, so the length shows the replacement too.
    EXPECT_EQ(after["LOGDIR"], (Bytes{0, 0, 0}));
    EXPECT_EQ(after["VOL.0"].size(), 105u);
    for (const char* old : {"VOL.1", "VOL.2", "VOL.7", "VOL.16"}) {
        EXPECT_EQ(after[old], old_game[old]) << old;
    }
    EXPECT_EQ(after.size(), old_game.size() + 4);  // PICDIR, VIEWDIR, SNDDIR and lgc/RM.0
}

// Writes a file in lower case and looks for it in upper case. The probe file stays in the current
// directory, so call this inside a WorkDir and expect the extra file when reading the tree.
bool case_sensitive_file_system() {
    testsupport::write_file("case-probe", {});
    return !fs::exists("CASE-PROBE");
}

// A game copied from old disks in lower case: inputs are found in another letter case, and the
// game's own files are the ones replaced.
TEST(Run, OtherLetterCases) {
    testsupport::WorkDir dir;
    if (!case_sensitive_file_system()) AGITOOLS_SKIP_TEST("the file system ignores letter case");
    // View 1 is there twice, as VIEW.1 and view.1 with different bytes. The exact spelling must
    // win, so 5 is expected back and not 6.
    GameFiles files = {{"LGC/rm.3", {1, 2}}, {"Pic/pic.0", {3}},  {"snd/Snd.12", {4}},
                       {"logdir", {9}},      {"vol.0", {9}},      {"vol.1", {9}},
                       {"view/VIEW.1", {5}}, {"view/view.1", {6}}};
    testsupport::write_game_files(dir.path, files);
    // Without --overwrite, logdir and vol.0 already count as the LOGDIR and VOL.0 that the run
    // would write.
    ASSERT_EQ(run_volbuild({}).status, 1);
    Outcome outcome = run_volbuild({"--overwrite"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(without_unknown_form_notes(outcome.errors),
              "vol.1: left alone; the new directories do not refer to it.\n");
    GameFiles after = testsupport::read_tree(dir.path);
    EXPECT_FALSE(after.count("LOGDIR"));
    EXPECT_FALSE(after.count("VOL.0"));
    // Outputs that replaced a file keep its old spelling, while the directories that did not exist
    // before get upper-case names. The new volume is handed to the extractor as VOL.0.
    GameFiles game = {{"logdir", after["logdir"]},
                      {"PICDIR", after["PICDIR"]},
                      {"VIEWDIR", after["VIEWDIR"]},
                      {"SNDDIR", after["SNDDIR"]},
                      {"VOL.0", after["vol.0"]}};
    GameFiles expected = {
        {"lgc/RM.3", {1, 2}}, {"pic/PIC.0", {3}}, {"snd/SND.12", {4}}, {"view/VIEW.1", {5}}};
    EXPECT_EQ(extract(game, {"logdir", "PICDIR", "VIEWDIR", "SNDDIR"}), expected);
}

}  // namespace
}  // namespace volbuildtest
