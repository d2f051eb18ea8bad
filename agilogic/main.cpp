#include <string>
#include <vector>

#include "agilogic/run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return agilogic::run_agilogic(args);
}
