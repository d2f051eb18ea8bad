/*
 * Puts a large file, an empty file and a folder in place, then checks what loading them and a name
 * that does not exist gives as status, error number and bytes. The same four names then go through
 * view_whole_file with the load as the reference, so the view checks rest on the load checks
 * before them.
 */
#include "agidata/whole_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

TEST(WholeFile, LoadsEveryByteAndTellsOpenFromReadFailures) {
    testsupport::WorkDir dir;
    testsupport::Bytes bytes(70000);
    // The cast keeps the low eight bits, so the values run through all 256 bytes before they
    // repeat.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    testsupport::write_file("data", bytes);
    testsupport::write_file("empty", {});
    std::filesystem::create_directory("folder");

    agidata::LoadedFile loaded = agidata::load_whole_file("data");
    EXPECT_EQ(loaded.status, agidata::LoadStatus::Ok);
    EXPECT_EQ(loaded.bytes, bytes);

    loaded = agidata::load_whole_file("empty");
    EXPECT_EQ(loaded.status, agidata::LoadStatus::Ok);
    EXPECT_TRUE(loaded.bytes.empty());

    loaded = agidata::load_whole_file("missing");
    EXPECT_EQ(loaded.status, agidata::LoadStatus::OpenFailed);
    EXPECT_EQ(loaded.error, ENOENT);

    // A folder can be opened for reading on Linux; it is the read that fails.
    loaded = agidata::load_whole_file("folder");
    EXPECT_EQ(loaded.status, agidata::LoadStatus::ReadFailed);
    EXPECT_EQ(loaded.error, EISDIR);

    // A view, mapped or read, gives what a load gives.
    for (const char* name : {"data", "empty", "missing", "folder"}) {
        SCOPED_TRACE(name);
        const agidata::LoadedFile expected = agidata::load_whole_file(name);
        agidata::FileView view;
        agidata::view_whole_file(name, view);
        EXPECT_EQ(view.status, expected.status);
        EXPECT_EQ(view.error, expected.error);
        const std::span<const std::uint8_t> seen = view.bytes();
        EXPECT_EQ(testsupport::Bytes(seen.begin(), seen.end()), expected.bytes);
    }
    // Without this check the loop above would also pass if no file were ever mapped.
    agidata::FileView view;
    agidata::view_whole_file("data", view);
    EXPECT_NE(view.mapping.data, nullptr);
}

}  // namespace
