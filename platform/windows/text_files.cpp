#include "platform/text_files.h"

namespace platform {

// Text mode: the C runtime writes each '\n' as CR LF.
std::FILE* open_text_for_writing(const std::string& path) {
    return std::fopen(path.c_str(), "wt");
}

const char* text_line_end() {
    return "\r\n";
}

}  // namespace platform
