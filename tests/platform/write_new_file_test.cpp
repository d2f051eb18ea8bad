/*
 * Checks that platform::write_new_file creates a file only where the name is free, joining its
 * parts in order, and returns 0 or else the errno value of the failure.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/write_replacing.h"
#include "tests/support/files.h"
#include "tests/support/skip.h"
#include "tests/support/work_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

TEST(WriteNewFile, WritesThePartsInOrderIntoANewFileOnly) {
    testsupport::WorkDir dir;
    const Bytes head = {1, 2, 3};
    const Bytes tail = {4, 5};
    // The empty part in the middle adds no bytes and does not end the list early.
    EXPECT_EQ(platform::write_new_file("new.bin", {head, {}, tail}), 0);
    EXPECT_EQ(testsupport::read_file("new.bin"), (Bytes{1, 2, 3, 4, 5}));

    // A name that is taken is refused and what it held is left as it was.
    EXPECT_EQ(platform::write_new_file("new.bin", {tail}), EEXIST);
    EXPECT_EQ(testsupport::read_file("new.bin"), (Bytes{1, 2, 3, 4, 5}));
}

TEST(WriteNewFile, WritesNothingThroughALinkOfThatName) {
    testsupport::WorkDir dir;
    std::error_code error;
    // The link dangles, since target.bin is never made. A writer that followed it would create
    // target.bin, which the last check would catch.
    fs::create_symlink("target.bin", "link.bin", error);
    if (error) AGITOOLS_SKIP_TEST("no symbolic links here: " + error.message());
    EXPECT_EQ(platform::write_new_file("link.bin", {Bytes{7}}), EEXIST);
    EXPECT_FALSE(fs::exists("target.bin"));
}

TEST(WriteNewFile, AFolderThatIsNotThereIsReported) {
    testsupport::WorkDir dir;
    EXPECT_EQ(platform::write_new_file("missing/new.bin", {Bytes{7}}), ENOENT);
}

}  // namespace
