#include "platform/documentation.h"

namespace platform {

// The README's section on a program is headed by the program's name.
std::string documentation_line(const char* program) {
    return std::string("Documentation: README.md beside ") + program + ".exe, section \"" +
           program + "\"\n";
}

}  // namespace platform
