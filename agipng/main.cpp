/*
 * Hands the command line to run_agipng and returns its exit status.
 */
#include "agipng/run.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
    return agipng::run_agipng(platform::command_line_arguments(argc, argv).text);
}
