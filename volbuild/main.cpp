#include <string>
#include <vector>

#include "volbuild/run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return volbuild::run_volbuild(args);
}
