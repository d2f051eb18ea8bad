#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace extractor {

// Creates one folder from a relative path; whether it worked is not reported.
void make_folder(const std::string& path);

// Writes `bytes` to a new file `path`, replacing one that exists. On failure reports the name
// with the system's error text and returns false.
bool write_output_file(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace extractor
