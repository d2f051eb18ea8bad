#include "tests/volbuild/volbuild_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "extractor/run.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"
#include "volbuild/run.h"

namespace volbuildtest {

namespace {

bool below_resource_folder(const std::string& name) {
    for (const char* folder : {"lgc/", "pic/", "view/", "snd/"}) {
        if (name.rfind(folder, 0) == 0) return true;
    }
    return false;
}

}  // namespace

Outcome run_volbuild(const std::vector<std::string>& args) {
    testing::internal::CaptureStderr();
    int status = volbuild::run_volbuild(args);
    return {status, testing::internal::GetCapturedStderr()};
}

GameFiles extract(const GameFiles& game, const std::vector<std::string>& inputs) {
    testsupport::WorkDir dir;
    testsupport::write_game_files(dir.path, game);
    testing::internal::CaptureStderr();
    int status = extractor::run_extractor(inputs);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
    GameFiles tree = testsupport::read_tree(dir.path);
    for (const auto& [name, bytes] : game) tree.erase(name);
    return tree;
}

std::vector<std::string> extractor_inputs(const std::vector<std::string>& args) {
    auto v3 = std::find(args.begin(), args.end(), "--v3");
    if (v3 != args.end() && v3 + 1 != args.end()) return {*(v3 + 1) + "DIR"};
    return {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"};
}

GameFiles build(const GameFiles& tree, const std::vector<std::string>& args) {
    testsupport::WorkDir dir;
    testsupport::write_game_files(dir.path, tree);
    Outcome outcome = run_volbuild(args);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.errors, "");
    GameFiles game = testsupport::read_tree(dir.path);
    for (const auto& [name, bytes] : tree) game.erase(name);
    return game;
}

GameFiles round_trip(const GameFiles& tree, const std::vector<std::string>& args) {
    return extract(build(tree, args), extractor_inputs(args));
}

GameFiles resource_files(const GameFiles& files) {
    GameFiles resources;
    for (const auto& [name, bytes] : files) {
        std::size_t slash = name.find('/');
        if (!below_resource_folder(name) || name.find('/', slash + 1) != std::string::npos) {
            continue;
        }
        std::string file = name.substr(slash + 1);
        for (const char* stem : {"RM.", "PIC.", "VIEW.", "SND."}) {
            if (file.rfind(stem, 0) == 0) resources[name] = bytes;
        }
    }
    return resources;
}

}  // namespace volbuildtest
