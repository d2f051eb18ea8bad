#pragma once

#include <string>

namespace platform {

// The line that ends every program's --help, "\n" included: where the program's documentation
// is on this system. Manual pages where the packages install them ("Manual page: man
// NAME"); on Windows, whose ZIP holds the README beside the programs and no manual pages,
// the README's section on the program.
std::string documentation_line(const char* program);

}  // namespace platform
