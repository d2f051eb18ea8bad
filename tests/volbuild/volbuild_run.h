#pragma once

#include <map>
#include <optional>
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

// `errors` without the lines that name a logic stored as it was because the form of its messages
// could not be told (as for resources that are no real logics).
std::string without_unknown_form_notes(const std::string& errors);

// Writes `tree` into a fresh folder, runs volbuild there with `args` (which must succeed,
// saying nothing but without_unknown_form_notes removes) and returns the files it wrote beside
// the tree.
GameFiles build(const GameFiles& tree, const std::vector<std::string>& args);

// The files of a sample game of examples/ (a folder name such as "v2"), without its expected/
// tree.
GameFiles example_game(const std::string& folder);

// `tree` rebuilt with `args` and extracted again.
GameFiles round_trip(const GameFiles& tree, const std::vector<std::string>& args);

// The lgc/RM.n, pic/PIC.n, view/VIEW.n and snd/SND.n files among `files`.
GameFiles resource_files(const GameFiles& files);

// `tree` with every logic whose messages are encrypted turned to plain messages: trees that differ
// only in the form of their logics' messages become equal.
GameFiles with_plain_messages(const GameFiles& tree);

// Logic number -> its messages (message k at k - 1; nothing where absent).
using GameMessages = std::map<unsigned, std::vector<std::optional<std::string>>>;

// The messages of every logic of a game, read as the interpreter reads them from the directory
// and volumes among `game` (`prefix` DIR and VOL.n for AGI v3, else LOGDIR and VOL.n): a record
// of AGI v3 stored LZW-compressed is expanded and its messages used as they are, the messages
// of every other record are decrypted. Logics whose message section cannot be read are left out.
GameMessages interpreter_messages(const GameFiles& game, const std::optional<std::string>& prefix);

}  // namespace volbuildtest
