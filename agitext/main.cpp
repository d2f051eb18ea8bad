#include <string>
#include <vector>

#include "agitext/run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return agitext::run_agitext(args);
}
