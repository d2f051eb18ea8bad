/*
 * Builds the line that points to the program's man page.
 */
#include "platform/documentation.h"

namespace platform {

std::string documentation_line(const char* program) {
    return std::string("Manual page: man ") + program + "\n";
}

}  // namespace platform
