#pragma once

#include <string>
#include <vector>

namespace platform {

// The arguments a program was started with, its own name left out.
struct Arguments {
    // As the C runtime hands them to main: bytes in the system's multibyte encoding.
    std::vector<std::string> text;
    // The same arguments as UTF-16 code units, one for each of `text`, where the system keeps
    // the command line in UTF-16 (Windows); empty elsewhere.
    std::vector<std::u16string> units;
};

Arguments command_line_arguments(int argc, char** argv);

}  // namespace platform
