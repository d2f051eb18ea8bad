#include <string>
#include <vector>

#include "lister/run.h"

// The lister takes no arguments but --help or --version alone; any others are ignored.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return lister::run_lister(args);
}
