/*
 * Splits the command line through the platform layer and returns run_converter's result as exit
 * status.
 */
#include "converter/run.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
    platform::Arguments arguments = platform::command_line_arguments(argc, argv);
    return converter::run_converter(arguments.text, arguments.units);
}
