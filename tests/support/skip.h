#pragma once

#include <gtest/gtest.h>

namespace testsupport {

// Set by tests/CMakeLists.txt from AGITOOLS_REQUIRE_TEST_TOOLS, with which ./test.sh configures
// its builds after installing everything the tests need.
inline constexpr bool kSkipsFail = AGITOOLS_SKIPS_FAIL;

}  // namespace testsupport

// Leaves the running test for `reason`, something it needs that this system does not give: as a
// skip, which CTest shows as such, or as a failure where skips fail (testsupport::kSkipsFail), so
// that no test is left out unnoticed there.
#define AGITOOLS_SKIP_TEST(reason)                                                          \
    do {                                                                                    \
        if (!::testsupport::kSkipsFail) GTEST_SKIP() << (reason);                           \
        GTEST_FAIL() << "cannot run here, and AGITOOLS_REQUIRE_TEST_TOOLS allows no skip: " \
                     << (reason);                                                           \
    } while (false)
