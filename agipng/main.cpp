#include <string>
#include <vector>

#include "agipng/run.h"

int main(int argc, char** argv) {
    return agipng::run_agipng(std::vector<std::string>(argv + 1, argv + argc));
}
