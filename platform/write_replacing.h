#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <system_error>

namespace platform {

// Writes `bytes` to a new file under a temporary name in the folder of `path`, then renames it
// over `path`. On failure `error` is set, the temporary file is removed, and a file that `path`
// named before is left whole; the result is false.
bool write_replacing(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::error_code& error);

}  // namespace platform
