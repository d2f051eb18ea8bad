#include <direct.h>

#include "platform/files.h"

namespace platform {

void make_folder(const std::string& path) {
    (void)_mkdir(path.c_str());
}

}  // namespace platform
