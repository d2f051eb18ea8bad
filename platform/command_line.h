#pragma once

#include <string>
#include <vector>

namespace platform {

// The arguments a program was started with, its own name left out.
struct Arguments {
    // As UTF-8 text, the form every name takes inside the tools (see platform/files.h). On
    // Windows they come from the system's UTF-16 command line, so that a name outside the ANSI
    // code page arrives whole; elsewhere they are the bytes the program was given.
    std::vector<std::string> text;
    // The same arguments as UTF-16 code units, one for each of `text`, where the system keeps
    // the command line in UTF-16 (Windows); empty elsewhere.
    std::vector<std::u16string> units;
};

// Every program's main calls this first and runs on its `text`:
//     int main(int argc, char** argv) {
//         return tool::run_tool(platform::command_line_arguments(argc, argv).text);
//     }
// On Windows it also switches a console that the program writes to to UTF-8 (code page 65001)
// until the program ends, so that the UTF-8 names in its messages show as they are.
Arguments command_line_arguments(int argc, char** argv);

}  // namespace platform
