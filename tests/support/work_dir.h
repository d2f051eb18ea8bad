#pragma once

#include <filesystem>

namespace testsupport {

// A fresh empty folder that is the current directory while the object lives; the previous
// current directory is restored and the folder removed afterwards. Tools write their outputs
// into the current directory, so in-process runs happen inside one of these.
struct WorkDir {
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    std::filesystem::path path;
    std::filesystem::path previous;
};

}  // namespace testsupport
