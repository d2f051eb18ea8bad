/*
 * Opens text files with no line end conversion, as POSIX treats text and binary streams alike.
 */
#include "platform/text_files.h"

namespace platform {

std::FILE* open_text_for_writing(const std::string& path) {
    return std::fopen(path.c_str(), "w");
}

void binary_standard_output() {}

const char* text_line_end() {
    return "\n";
}

}  // namespace platform
