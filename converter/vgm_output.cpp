/*
 * Passes the parts on to platform::write_replacing and turns a failure into one line on standard
 * error and exit status 1.
 */
#include "converter/vgm_output.h"

#include <cstdio>
#include <system_error>

#include "platform/write_replacing.h"

namespace converter {

int write_vgm_file(const std::string& path,
                   std::initializer_list<std::span<const std::uint8_t>> parts) {
    std::error_code error;
    if (!platform::write_replacing(path, parts, error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace converter
