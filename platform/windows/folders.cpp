/*
 * Creates a folder by its UTF-8 name, ignoring the result.
 */
#include <direct.h>

#include "platform/files.h"
#include "platform/windows/wide_names.h"

namespace platform {

void make_folder(const std::string& path) {
    (void)_wmkdir(wide_name(path).c_str());
}

}  // namespace platform
