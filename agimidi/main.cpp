/*
 * Hands the command line to run_agimidi and exits with its status.
 */
#include "agimidi/run.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
    return agimidi::run_agimidi(platform::command_line_arguments(argc, argv).text);
}
