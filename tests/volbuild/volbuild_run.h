#pragma once

#include <string>
#include <vector>

#include "tests/support/agi_game_builder.h"

namespace volbuildtest {

using testsupport::GameFiles;

struct Outcome {
    int status = 0;
    std::string errors;
};

// Runs volbuild in-process in the current directory, capturing standard error.
Outcome run_volbuild(const std::vector<std::string>& args);

// What the extractor writes from the game files `game` (directories and volumes), in a folder
// of their own; `inputs` are the directory files given to it. Its messages must be none.
GameFiles extract(const GameFiles& game, const std::vector<std::string>& inputs);

// The extractor's inputs for a game that volbuild wrote with `args`: the four separate
// directories, or PREFIXDIR after --v3.
std::vector<std::string> extractor_inputs(const std::vector<std::string>& args);

// Writes `tree` into a fresh folder, runs volbuild there with `args` (which must succeed
// silently) and returns the files it wrote beside the tree.
GameFiles build(const GameFiles& tree, const std::vector<std::string>& args);

// `tree` rebuilt with `args` and extracted again.
GameFiles round_trip(const GameFiles& tree, const std::vector<std::string>& args);

// The lgc/RM.n, pic/PIC.n, view/VIEW.n and snd/SND.n files among `files`.
GameFiles resource_files(const GameFiles& files);

}  // namespace volbuildtest
