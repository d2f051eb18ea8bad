// The game folder's files that logic source refers to: OBJECT and WORDS.TOK in any letter case,
// globals.txt and the .wag property file; a source compiled with what they give.
#include "agilogic/logic_game.h"

#include <gtest/gtest.h>

#include <string>

#include "agidata/object_file.h"
#include "agidata/words_tok.h"
#include "agilogic/compile.h"
#include "tests/agilogic/compile_support.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

// Writes to the current directory, so the caller makes its WorkDir first. The function returns
// void because a failed ASSERT_TRUE leaves it with a plain return; the calling test then goes on.
void write_game_files() {
    agidata::ObjectFile object;
    object.items = {{"?", 0}, {"lamp", 3}, {"Brass Key", 5}};
    const agidata::ObjectWrite object_bytes = agidata::write_object_file(object);
    ASSERT_TRUE(object_bytes.ok);
    testsupport::write_file("object", object_bytes.bytes);

    agidata::WordsFile words;
    words.words = {{"anyword", 1}, {"get", 5}, {"key", 7}, {"take", 5}};
    const agidata::WordsWrite words_bytes = agidata::write_words_tok(words);
    ASSERT_TRUE(words_bytes.ok);
    testsupport::write_file("Words.Tok", words_bytes.bytes);

    // Both kinds of comment, CRLF ends, uneven spaces and a line that is no define: exactly three
    // names have to come out of it.
    testsupport::write_text("globals.txt",
                            "[ the game's names\r\n#define lampLit  f40  [ lit\r\n"
                            "#define  keyRoom v50\r\n#define title \"The \\\"Game\\\"\" // note\r\n"
                            "not a define\r\n");
    testsupport::write_text("game.wag",
                            "[General]\nGameID = \"KEYS\"\nGameVersion = \"1.2\"\n"
                            "GameAbout = \"Made for a test\"\n\n[Logic7]\nID = \"rm7.cellar\"\n"
                            "Description = \"\"\n[View12]\nID = v.key\n[Picture3]\nID=pic.sky\n");
}

TEST(LogicGame, ReadsTheGameFilesInAnyCase) {
    testsupport::WorkDir dir;
    write_game_files();
    const agilogic::LogicGameRead read = agilogic::load_logic_game(".");
    EXPECT_TRUE(read.errors.empty());
    const agilogic::LogicGame& game = read.game;
    EXPECT_TRUE(game.has_objects);
    EXPECT_EQ(game.items, (std::vector<std::string>{"?", "lamp", "Brass Key"}));
    EXPECT_TRUE(game.has_words);
    ASSERT_EQ(game.words.size(), 4u);
    EXPECT_EQ(game.globals.size(), 3u);
    // The value keeps its quotes and backslashes while the // note behind it is dropped. The
    // escapes are resolved later, when the text becomes message 1 of the compiled logic.
    EXPECT_EQ(game.globals[2].value, "\"The \\\"Game\\\"\"");
    EXPECT_EQ(game.game_id, "KEYS");
    EXPECT_EQ(game.game_version, "1.2");
    EXPECT_EQ(game.game_about, "Made for a test");
    EXPECT_TRUE(game.index.built);

    // "brass key", keyroom and V.KEY are spelled in another case than in the files, and the lines
    // end in a bare CR, so this compiles only if lookups ignore case and CR ends a line.
    const std::string source =
        "if (said(\"take\", \"key\") && has(\"brass key\") && lampLit) {\r"
        "  keyroom = numberOfItems;\r  new.room(rm7.cellar);\r  load.view(V.KEY);\r"
        "  load.pic(v3);\r  print(title);\r  print(gameAboutMsg);\r  set.game.id(gameID);\r}\r";
    const agilogic::CompileResult result = agilogic::compile_logic(
        "logic.7.lgc", source, agilogic::Dialect::lgc, game, agilogic_test::files_in_memory({}));
    ASSERT_TRUE(result.ok) << (result.diagnostics.empty() ? "" : result.diagnostics.front());
    // said becomes 0E 02 with words 5 and 7, has 09 02 for item 2, lampLit 07 28 for f40. 0F 00 is
    // the length of the then-block: 15 bytes, from 03 32 02 to 8F 03. No 00 follows, as the source
    // has no return().
    EXPECT_EQ(result.logic, agilogic_test::logic_bytes(
                                {0xFF, 0x0E, 0x02, 0x05, 0x00, 0x07, 0x00, 0x09, 0x02, 0x07,
                                 0x28, 0xFF, 0x0F, 0x00, 0x03, 0x32, 0x02, 0x12, 0x07, 0x1E,
                                 0x0C, 0x18, 0x03, 0x65, 0x01, 0x65, 0x02, 0x8F, 0x03},
                                {"The \"Game\"", "Made for a test", "KEYS"}));
}

// Absent files are no error: they leave the flags false and the lists empty.
TEST(LogicGame, AFolderWithoutTheFilesGivesAnEmptyGame) {
    testsupport::WorkDir dir;
    const agilogic::LogicGameRead read = agilogic::load_logic_game(".");
    EXPECT_TRUE(read.errors.empty());
    EXPECT_FALSE(read.game.has_objects);
    EXPECT_FALSE(read.game.has_words);
    EXPECT_TRUE(read.game.globals.empty() && read.game.resource_names.empty());
}

TEST(LogicGame, ADamagedFileIsNamedWithTheReason) {
    testsupport::WorkDir dir;
    testsupport::write_file("OBJECT", {0x01});
    const agilogic::LogicGameRead read = agilogic::load_logic_game(".");
    // An ASSERT, since the next line reads errors[0]. There, rfind from position 0 can match only
    // at the front, so the message has to open with the file's name.
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_EQ(read.errors[0].rfind("OBJECT: ", 0), 0u) << read.errors[0];
    EXPECT_FALSE(read.game.has_objects);
}

}  // namespace
