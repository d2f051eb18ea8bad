#pragma once

#include "tests/support/agi_game_builder.h"

namespace testsupport {

// The sample games kept in the repository's examples/ folder, by path relative to it:
// v2/LOGDIR ... v2/VOL.n with the tree the extractor writes for them below v2/expected/, and
// v3/SQDIR, v3/SQVOL.n with theirs below v3/expected/.
GameFiles example_files();

// The extractor's inputs for each sample game, relative to its folder.
inline constexpr const char* kExampleV2Inputs[] = {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"};
inline constexpr const char* kExampleV3Input = "SQDIR";

}  // namespace testsupport
