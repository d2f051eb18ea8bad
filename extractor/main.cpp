/*
 * Passes the converted arguments on and returns the run's exit status.
 */
#include "extractor/run.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
    return extractor::run_extractor(platform::command_line_arguments(argc, argv).text);
}
