// The programs never change the files they read: the inputs' bytes and times are the same after
// runs on the sample games and on malformed data. The one exception, the converter replacing
// its input when both names are the same and --overwrite is given, is checked as well.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/faults/tool_run.h"
#include "tests/support/work_dir.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

// Bytes and modification time of every file named.
struct Snapshot {
    std::map<std::string, Bytes> bytes;
    std::map<std::string, fs::file_time_type> times;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const fs::path& dir, const std::vector<std::string>& names) {
    Snapshot shot;
    for (const std::string& name : names) {
        shot.bytes[name] = testsupport::read_file(dir / name);
        shot.times[name] = fs::last_write_time(dir / name);
    }
    return shot;
}

std::vector<std::string> file_names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    return names;
}

// Copies sample game `game` into a folder of its own.
fs::path game_copy(const testsupport::WorkDir& work, const std::string& game,
                   const std::string& folder) {
    fs::path dir = work.path / folder;
    fs::create_directory(dir);
    copy_sample_game(game, dir);
    return dir;
}

void cut_file(const fs::path& path, std::uintmax_t length) {
    fs::resize_file(path, length);
}

TEST(InputsUnchanged, ExtractorAndListerOnSampleAndMalformedGames) {
    testsupport::WorkDir work;
    struct Case {
        std::string game;
        std::string folder;
        std::vector<std::string> args;
        void (*spoil)(const fs::path&);
    };
    const std::vector<Case> cases = {
        {"v2", "v2", {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"}, nullptr},
        {"v3", "v3", {"SQDIR"}, nullptr},
        {"booter-v1", "booter-v1", {"DISK1.IMG"}, nullptr},
        {"booter-v2001", "booter-v2001", {"DISK1.IMG"}, nullptr},
        // Volumes cut in the middle of records, a directory with a stray byte, a corrupted
        // compressed record.
        {"v2",
         "v2-cut",
         {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"},
         [](const fs::path& dir) {
             cut_file(dir / "VOL.0", 700);
             cut_file(dir / "VOL.1", 3);
             testsupport::write_file(dir / "SNDDIR", {0x00, 0x00, 0x00, 0x1F, 0xFF, 0xFF, 0x7});
         }},
        {"v3",
         "v3-spoilt",
         {"SQDIR"},
         [](const fs::path& dir) {
             Bytes volume = testsupport::read_file(dir / "SQVOL.0");
             for (std::size_t i = 7; i < volume.size(); i += 3) volume[i] ^= 0xA5;
             testsupport::write_file(dir / "SQVOL.0", volume);
             cut_file(dir / "SQVOL.1", 900);
         }},
        {"booter-v2001",
         "booter-v2001-spoilt",
         {"DISK1.IMG"},
         [](const fs::path& dir) {
             Bytes image = testsupport::read_file(dir / "DISK1.IMG");
             for (std::size_t i = 9 * 512 + 5; i < 9 * 512 + 85; i += 2) image[i] ^= 0xFF;
             testsupport::write_file(dir / "DISK1.IMG", image);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        fs::path dir = game_copy(work, c.game, c.folder);
        if (c.spoil) c.spoil(dir);
        const std::vector<std::string> inputs = file_names(dir);
        const Snapshot before = snapshot(dir, inputs);
        ToolRun extractor = run_tool(GRAVICK_PATH, c.args, dir);
        EXPECT_NE(extractor.status, 124) << "timed out";
        if (c.game == "v2") {
            ToolRun lister = run_tool(VOLLAYOUT_PATH, {}, dir);
            EXPECT_NE(lister.status, 124) << "timed out";
        }
        EXPECT_EQ(snapshot(dir, inputs), before);
    }
}

TEST(InputsUnchanged, ConverterOnSampleAndMalformedSounds) {
    testsupport::WorkDir work;
    std::vector<std::string> inputs;
    for (const char* game : {"v2", "v3", "booter-v1", "booter-v2001"}) {
        for (const auto& [name, bytes] : expected_tree(game)) {
            if (name.rfind("snd/", 0) != 0) continue;
            std::string input = std::string(game) + "-" + name.substr(4);
            testsupport::write_file(input, bytes);
            inputs.push_back(input);
        }
    }
    testsupport::write_file("short", {0x08});
    testsupport::write_file("offsets-outside", {0x08, 0x00, 0xFF, 0xFF, 0x10, 0x00, 0x00, 0x01});
    testsupport::write_file("gal-cut", {0x09, 0x00, 0x05, 0x9F});
    testsupport::write_file("GD3.inf", {0xFF, 0xFE, 'G', 0, '\n', 0, 0x00, 0xD8});
    inputs.insert(inputs.end(), {"short", "offsets-outside", "gal-cut", "GD3.inf"});
    const Snapshot before = snapshot(work.path, inputs);
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        for (const std::vector<std::string>& options :
             {std::vector<std::string>{"--overwrite"},
              {"--overwrite", "--loop", "--fixstuck", "--envelopes3", "--title", "T"}}) {
            std::vector<std::string> args = {input, "out.vgm"};
            args.insert(args.end(), options.begin(), options.end());
            EXPECT_NE(run_tool(TOLLISEND_PATH, args, work.path).status, 124) << "timed out";
        }
        // The same name for both files without --overwrite is refused.
        EXPECT_EQ(run_tool(TOLLISEND_PATH, {input, input}, work.path).status, 1);
    }
    EXPECT_EQ(snapshot(work.path, inputs), before);

    // The documented exception: the same name with --overwrite replaces the input.
    ToolRun replaced = run_tool(TOLLISEND_PATH, {"v2-SND.0", "v2-SND.0", "--overwrite"}, work.path);
    EXPECT_EQ(replaced.status, 0);
    EXPECT_EQ(testsupport::read_file("v2-SND.0")[0], 'V');
}

}  // namespace
}  // namespace faulttest
