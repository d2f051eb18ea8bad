/*
 * Passes the program's arguments to run_agilogic, whose result becomes the exit status.
 */
#include <string>
#include <vector>

#include "agilogic/run.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
    return agilogic::run_agilogic(platform::command_line_arguments(argc, argv).text);
}
