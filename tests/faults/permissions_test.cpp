// The three programs where the system refuses them: a folder they may not write in and a file
// they may not read. Run as an unprivileged user (root ignores permissions).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/faults/tool_run.h"
#include "tests/support/skip.h"
#include "tests/support/work_dir.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

// A folder `name` in the work folder holding the v2 sample game, writable by everyone.
fs::path game_folder(const testsupport::WorkDir& work, const std::string& name) {
    fs::path dir = work.path / name;
    fs::create_directory(dir);
    copy_sample_game("v2", dir);
    fs::permissions(dir, fs::perms::all);
    return dir;
}

TEST(Permissions, FolderThatCannotBeWritten) {
    UnprivilegedUser user = unprivileged_user();
    if (!user.skip_reason.empty()) AGITOOLS_SKIP_TEST(user.skip_reason);
    testsupport::WorkDir work;
    fs::permissions(work.path, fs::perms(0755));
    fs::path dir = game_folder(work, "game");
    testsupport::write_file(
        dir / "SND.0", testsupport::read_file(fs::path(EXAMPLES_DIR) / "v2/expected/snd/SND.0"));
    fs::permissions(dir, fs::perms(0555));
    const auto before = entries_below(dir);

    ToolRun extractor = run_tool(GRAVICK_PATH, {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"}, dir,
                                 user.setpriv_options);
    EXPECT_EQ(extractor.status, 1);
    // The output folders cannot be made, so no output can be created in them.
    EXPECT_EQ(extractor.err,
              "lgc/RM.0: No such file or directory\nlgc/RM.1: No such file or directory\n"
              "lgc/RM.3: No such file or directory\npic/PIC.0: No such file or directory\n"
              "pic/PIC.1: No such file or directory\nview/VIEW.0: No such file or directory\n"
              "view/VIEW.1: No such file or directory\nsnd/SND.0: No such file or directory\n"
              "snd/SND.1: No such file or directory\n");

    ToolRun lister = run_tool(VOLLAYOUT_PATH, {}, dir, user.setpriv_options);
    EXPECT_EQ(lister.status, 1);
    EXPECT_EQ(lister.err, "VOL0.DRV: Permission denied\nVOL1.DRV: Permission denied\n");

    ToolRun converter = run_tool(TOLLISEND_PATH, {"SND.0", "out.vgm"}, dir, user.setpriv_options);
    EXPECT_EQ(converter.status, 1);
    EXPECT_EQ(converter.err, "out.vgm: Permission denied\n");

    EXPECT_EQ(entries_below(dir), before);
    fs::permissions(dir, fs::perms::all);
}

TEST(Permissions, FileThatCannotBeRead) {
    UnprivilegedUser user = unprivileged_user();
    if (!user.skip_reason.empty()) AGITOOLS_SKIP_TEST(user.skip_reason);
    testsupport::WorkDir work;
    fs::permissions(work.path, fs::perms(0755));

    // A volume file: the resources it holds are reported and skipped, the others extracted.
    fs::path dir = game_folder(work, "volume");
    fs::permissions(dir / "VOL.1", fs::perms::none);
    ToolRun extractor = run_tool(GRAVICK_PATH, {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"}, dir,
                                 user.setpriv_options);
    EXPECT_EQ(extractor.status, 0);
    EXPECT_EQ(extractor.err,
              "lgc/RM.3: VOL.1: Permission denied\npic/PIC.1: VOL.1: Permission denied\n"
              "view/VIEW.1: VOL.1: Permission denied\nsnd/SND.1: VOL.1: Permission denied\n");
    EXPECT_TRUE(fs::exists(dir / "lgc/RM.0"));
    EXPECT_FALSE(fs::exists(dir / "lgc/RM.3"));
    // The lister passes over a volume it cannot load, as over a missing one.
    ToolRun lister = run_tool(VOLLAYOUT_PATH, {}, dir, user.setpriv_options);
    EXPECT_EQ(lister.status, 0);
    EXPECT_EQ(lister.err, "");
    EXPECT_TRUE(fs::exists(dir / "VOL0.DRV"));
    EXPECT_FALSE(fs::exists(dir / "VOL1.DRV"));

    // A directory file.
    fs::path unreadable_directory = game_folder(work, "directory");
    fs::permissions(unreadable_directory / "PICDIR", fs::perms::none);
    const auto before = entries_below(unreadable_directory);
    extractor =
        run_tool(GRAVICK_PATH, {"LOGDIR", "PICDIR"}, unreadable_directory, user.setpriv_options);
    EXPECT_EQ(extractor.status, 1);
    EXPECT_EQ(extractor.err, "PICDIR: Permission denied\n");
    lister = run_tool(VOLLAYOUT_PATH, {}, unreadable_directory, user.setpriv_options);
    EXPECT_EQ(lister.status, 1);
    EXPECT_EQ(lister.err, "Cannot load directories.\n");
    EXPECT_EQ(entries_below(unreadable_directory), before);

    // The converter's input.
    fs::path sound = work.path / "sound";
    fs::create_directory(sound);
    fs::permissions(sound, fs::perms::all);
    testsupport::write_file(sound / "SND.0", {0x00, 0x00});
    fs::permissions(sound / "SND.0", fs::perms::none);
    ToolRun converter = run_tool(TOLLISEND_PATH, {"SND.0", "out.vgm"}, sound, user.setpriv_options);
    EXPECT_EQ(converter.status, 1);
    EXPECT_EQ(converter.err, "SND.0: Permission denied\n");
    EXPECT_FALSE(fs::exists(sound / "out.vgm"));
}

}  // namespace
}  // namespace faulttest
