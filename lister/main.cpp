#include "lister/run.h"
#include "platform/command_line.h"

// The lister takes no arguments but --help or --version alone; any others are ignored.
int main(int argc, char** argv) {
    return lister::run_lister(platform::command_line_arguments(argc, argv).text);
}
