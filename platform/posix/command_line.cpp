#include "platform/command_line.h"

namespace platform {

// The arguments are bytes, taken as UTF-8 as they stand; a terminal shows the bytes written.
Arguments command_line_arguments(int argc, char** argv) {
    Arguments arguments;
    if (argc > 1) arguments.text.assign(argv + 1, argv + argc);
    return arguments;
}

}  // namespace platform
