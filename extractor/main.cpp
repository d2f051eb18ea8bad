#include <string>
#include <vector>

#include "extractor/run.h"

int main(int argc, char** argv) {
    std::vector<std::string> file_names(argv + 1, argv + argc);
    return extractor::run_extractor(file_names);
}
