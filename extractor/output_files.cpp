#include "extractor/output_files.h"

#include <cerrno>
#include <cstdio>

#if defined(_WIN32)
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace extractor {

void make_folder(const std::string& path) {
#if defined(_WIN32)
    (void)_mkdir(path.c_str());
#else
    (void)mkdir(path.c_str(), 0777);
#endif
}

bool write_output_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int write_error = errno;
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        if (!written) errno = write_error;
        std::perror(path.c_str());
        return false;
    }
    return true;
}

}  // namespace extractor
