#include <string>
#include <vector>

#include "converter/run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return converter::run_converter(args);
}
