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

    loaded = agidata::load_whole_file("folder");
    EXPECT_EQ(loaded.status, agidata::LoadStatus::ReadFailed);
    EXPECT_EQ(loaded.error, EISDIR);
}

}  // namespace
