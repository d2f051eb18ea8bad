#include "platform/text_files.h"

#include <fcntl.h>
#include <io.h>

#include "platform/windows/wide_names.h"

namespace platform {

// Text mode: the C runtime writes each '\n' as CR LF.
std::FILE* open_text_for_writing(const std::string& path) {
    return _wfopen(wide_name(path).c_str(), L"wt");
}

void binary_standard_output() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

const char* text_line_end() {
    return "\r\n";
}

}  // namespace platform
