#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agipng/run.h"

namespace agipngtest {

struct Result {
    int status;
    std::string errors;
};

// Runs agipng in-process in the current directory, capturing its standard error.
inline Result run(const std::vector<std::string>& args) {
    testing::internal::CaptureStderr();
    const int status = agipng::run_agipng(args);
    return {status, testing::internal::GetCapturedStderr()};
}

}  // namespace agipngtest
