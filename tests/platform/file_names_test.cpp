// The platform's file functions with names outside any one ANSI code page: what one function
// writes under such a name, the others find, list, read, rename and remove under the same UTF-8
// name, and std::filesystem sees it there through path_from_utf8.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/replace_files.h"
#include "platform/text_files.h"
#include "platform/write_replacing.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The names are spelled as UTF-8 bytes, so they do not depend on the compiler's character set. The
// first mixes Cyrillic with Ü, which neither 1251 nor 1252 can hold together; the last is plain
// ASCII with a space. A hexadecimal escape runs on while hexadecimal digits follow, so \xBC ends
// at the r.
const char* const kNames[] = {"\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 \xC3\x9C",  // Игра Ü
                              "J\xC3\xBCrgen", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",  // 日本語
                              "My Game"};

// A file that cannot be opened gives no bytes, the same as an empty one, so callers compare with
// contents that are not empty.
Bytes read_through_platform(const std::string& name) {
    Bytes bytes;
    std::FILE* file = platform::open_for_reading(name);
    if (file == nullptr) return bytes;
    // An int, so that a byte 0xFF stays distinct from EOF.
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(file);
    return bytes;
}

// One chain of steps in which each works on what the earlier ones left behind, so their order
// matters.
TEST(FileNames, EveryFunctionTakesTheSameUtf8Name) {
    for (const std::string name : kNames) {
        SCOPED_TRACE(name);
        testsupport::WorkDir dir;
        // The name stands both as folder and as file, so each part of the path has to be
        // converted.
        const std::string file = name + "/" + name + ".bin";

        platform::make_folder(name);
        EXPECT_TRUE(platform::is_folder(name));
        ASSERT_TRUE(platform::overwrite_file(file, Bytes{1, 2, 3}));
        EXPECT_TRUE(fs::is_regular_file(platform::path_from_utf8(file)));
        EXPECT_TRUE(platform::name_exists(file));
        EXPECT_TRUE(platform::target_exists(file));
        EXPECT_FALSE(platform::is_folder(file));
        EXPECT_EQ(platform::file_size(file), 3u);
        EXPECT_EQ(read_through_platform(file), (Bytes{1, 2, 3}));
        EXPECT_EQ(platform::folder_entries(name), std::vector<std::string>{name + ".bin"});
        // Holds only because each name gets a fresh work folder.
        EXPECT_EQ(platform::folder_entries("."), std::vector<std::string>{name});

        std::error_code error;
        ASSERT_TRUE(platform::write_replacing(file, Bytes{4, 5}, error)) << error.message();
        EXPECT_EQ(read_through_platform(file), (Bytes{4, 5}));
        // These two return 0 for success, unlike the functions above that return true. The second
        // call changes the file that the first one made, so reading 7 shows the new contents.
        EXPECT_EQ(platform::write_new_file(name + "/" + name + ".new", {Bytes{6}}), 0);
        EXPECT_EQ(platform::write_in_place(name + "/" + name + ".new", {Bytes{7}}), 0);
        EXPECT_EQ(read_through_platform(name + "/" + name + ".new"), Bytes{7});
        // A named object, so the bytes live until replace_files has run.
        const Bytes eight = {8};
        const platform::FileToReplace set[] = {{file, eight}};
        platform::FailedRename failed;
        EXPECT_EQ(platform::replace_files(set, ".part", failed),
                  platform::ReplaceOutcome::Replaced);
        EXPECT_EQ(read_through_platform(file), Bytes{8});

        std::FILE* text = platform::open_text_for_writing(name + "/" + name + ".txt");
        // Fatal on failure, because fputs and fclose must not get a null stream.
        ASSERT_NE(text, nullptr);
        std::fputs("line\n", text);
        std::fclose(text);
        // The stream is a text stream, so the bytes in the file carry the system's line end.
        const std::string line_end = testsupport::with_system_line_ends("line\n");
        EXPECT_EQ(read_through_platform(name + "/" + name + ".txt"),
                  Bytes(line_end.begin(), line_end.end()));

        // Moves the file to the same name without its extension. The exact list of entries that
        // follows also shows that no ".part" name was left behind.
        ASSERT_TRUE(platform::replace_file(file, name + "/" + name, error)) << error.message();
        EXPECT_FALSE(platform::name_exists(file));
        EXPECT_EQ(platform::folder_entries(name),
                  (std::vector<std::string>{name, name + ".new", name + ".txt"}));
        EXPECT_TRUE(platform::remove_file(name + "/" + name));
        EXPECT_FALSE(platform::name_exists(name + "/" + name));
        // The file is already gone, so a second removal returns false.
        EXPECT_FALSE(platform::remove_file(name + "/" + name));
    }
}

TEST(FileNames, PathsGoToUtf8AndBack) {
    for (const std::string name : kNames) {
        const std::string path = name + "/" + name + "/PIC.1";
        EXPECT_EQ(platform::utf8_from_path(platform::path_from_utf8(path)), path);
        std::vector<std::string> parts;
        // Iterating a path yields its components, which checks that the separators survive the
        // conversion and that no part is split or joined.
        for (const fs::path& part : platform::path_from_utf8(path)) {
            parts.push_back(platform::utf8_from_path(part));
        }
        EXPECT_EQ(parts, (std::vector<std::string>{name, name, "PIC.1"}));
        // operator/ inserts the system's own separator, which is a backslash on Windows, so only
        // the part before it is compared.
        EXPECT_EQ(platform::utf8_from_path(platform::path_from_utf8(name) /
                                           platform::path_from_utf8("PIC.1.png"))
                      .substr(0, name.size()),
                  name);
    }
}

// The folder is never created here. Each function answers with its own empty value, an empty list,
// nullopt or false, and none of them throws.
TEST(FileNames, AFolderThatCannotBeReadListsNothing) {
    testsupport::WorkDir dir;
    EXPECT_EQ(platform::folder_entries("J\xC3\xBCrgen"), std::vector<std::string>{});
    EXPECT_EQ(platform::file_size("J\xC3\xBCrgen"), std::nullopt);
    EXPECT_FALSE(platform::name_exists("J\xC3\xBCrgen"));
}

}  // namespace
