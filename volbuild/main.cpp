/*
 * Passes the command-line arguments to volbuild and exits with its status.
 */
#include "platform/command_line.h"
#include "volbuild/run.h"

int main(int argc, char** argv) {
    return volbuild::run_volbuild(platform::command_line_arguments(argc, argv).text);
}
