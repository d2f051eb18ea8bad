#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "agitools/version.h"
#include "platform/documentation.h"

namespace agitools {

// The answers that every program of the toolset gives to --help and --version as its only
// argument: the program's usage text and the line saying where its documentation is (its
// manual page; on Windows the README's section), or "NAME VERSION", both on standard output,
// status 0. Nothing for any other command line, which the program
// handles as it always did (./--help still names a file of that name).
inline std::optional<int> answer_standard_question(const std::vector<std::string>& args,
                                                   const char* program, const char* usage) {
    if (args.size() != 1) return std::nullopt;
    if (args[0] == "--help") {
        std::fputs(usage, stdout);
        std::fputs(platform::documentation_line(program).c_str(), stdout);
        return 0;
    }
    if (args[0] == "--version") {
        std::printf("%s %s\n", program, version);
        return 0;
    }
    return std::nullopt;
}

}  // namespace agitools
