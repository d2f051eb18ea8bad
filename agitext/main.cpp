/*
 * Passes the command-line arguments to run_agitext and returns its exit status.
 */
#include "agitext/run.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
    return agitext::run_agitext(platform::command_line_arguments(argc, argv).text);
}
