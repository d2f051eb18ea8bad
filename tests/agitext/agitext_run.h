#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/agi_game_builder.h"

namespace agitexttest {

using testsupport::GameFiles;

struct Outcome {
    int status = 0;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs agitext in-process in the current directory, capturing what it writes.
Outcome run_agitext(const std::vector<std::string>& args);

// The catalogue with each entry whose context is a key of `translations` given that msgstr;
// with `fuzzy` contexts flagged fuzzy.
std::string translated(const std::string& catalogue,
                       const std::map<std::string, std::string>& translations,
                       const std::vector<std::string>& fuzzy = {});

// The catalogue with every msgstr a copy of its msgid, as gettext's msgen makes it.
std::string copied_through(const std::string& catalogue);

// The game files below the current directory other than the named catalogues.
GameFiles game_files_here();

}  // namespace agitexttest
