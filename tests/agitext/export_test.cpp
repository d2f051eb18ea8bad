/*
 * Exports texts from small games built in a work folder and compares the catalogue and the
 * messages with what is expected. The first test pairs small_game with expected_small_catalogue
 * byte for byte, so a change to one needs the matching change in the other. The remaining tests
 * build single files and search the output for parts of it.
 */
#include <gtest/gtest.h>

#include <string>

#include "agitools/version.h"
#include "tests/agitext/agitext_run.h"
#include "tests/support/files.h"
#include "tests/support/logic_builder.h"
#include "tests/support/text_game.h"
#include "tests/support/work_dir.h"

namespace agitexttest {
namespace {

using testsupport::Bytes;

// A small game with a text of each kind, the uses and limits that comments name, and bytes
// that only a code page makes readable.
GameFiles small_game() {
    testsupport::LogicParts logic;
    // Each command byte is followed by its arguments, and message numbers count from 1. The
    // message is the second argument of set.string and the third of display; the 1 and 2 before it
    // are not messages, so message 1 is expected to list print alone as its user.
    logic.code = {0x65, 0x01,              // print(1)
                  0x72, 0x02, 0x03,        // set.string(s2, 3)
                  0x8F, 0x04,              // set.game.id(4)
                  0x67, 0x01, 0x02, 0x05,  // display(1, 2, 5)
                  0x6C, 0x06,              // set.cursor.char(6)
                  0x00};
    // The missing second message yields no entry but keeps its number, so the next is still
    // message 3. The last is present but empty and does get an entry. That makes seven entries
    // from eight places. Byte 0x82 is é in the default code page.
    logic.messages = {"Hello, %w1!\nWelcome.",
                      std::nullopt,
                      "Name?",
                      "SQ2",
                      "Op\x82ra \"quoted\"",
                      "*",
                      "Unused %v3|2 and %m1",
                      ""};
    GameFiles game;
    game["lgc/RM.1"] = testsupport::logic_bytes(logic);
    // The three room numbers bring out the three wordings of the item comment: 0 for no room, 5
    // for an ordinary room and 255 for carried by the player.
    game["OBJECT"] = testsupport::object_bytes({{"?", 0}, {"key", 5}, {"lamp", 255}}, true);
    game["view/VIEW.0"] = testsupport::view_bytes("A golden key");
    // An empty description gets no entry, so the two views count as one in the export's summary.
    game["view/VIEW.1"] = testsupport::view_bytes("");
    // Six words make five entries, because door and doors share group 5 and are joined with a bar.
    // Groups 0, 1 and 9999 have special meanings and each gets an extra comment line.
    game["WORDS.TOK"] = testsupport::words_bytes(
        {{"a", 0}, {"anyword", 1}, {"door", 5}, {"doors", 5}, {"open", 7}, {"rol", 9999}});
    return game;
}

// The whole catalogue is spelled out, so order, comments and line breaks are fixed too: messages,
// items, view descriptions, then word groups. A text with a line break starts with an empty msgid
// and goes on with one string for each line. Message 8 also has an empty msgid, and its context is
// what keeps it apart from the header.
std::string expected_small_catalogue() {
    // The version is joined in at run time, so a new release does not break the comparison.
    // Neighbouring literals merge first, leaving two long pieces around it, and the std::string in
    // front makes the joining possible.
    return std::string(
               "# Texts of an AGI game, exported by agitext. Translate them, then run agitext "
               "import.\n"
               "#, fuzzy\n"
               "msgid \"\"\n"
               "msgstr \"\"\n"
               "\"Project-Id-Version: PACKAGE VERSION\\n\"\n"
               "\"Report-Msgid-Bugs-To: \\n\"\n"
               "\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\"\n"
               "\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\"\n"
               "\"Language-Team: LANGUAGE <LL@li.org>\\n\"\n"
               "\"Language: \\n\"\n"
               "\"MIME-Version: 1.0\\n\"\n"
               "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
               "\"Content-Transfer-Encoding: 8bit\\n\"\n"
               "\"X-Generator: agitext ") +
           agitools::version +
           "\\n\"\n"
           "\n"
           "#. Used by: print.\n"
           "#. Keep these escapes: %w1\n"
           "#: lgc/RM.1\n"
           "msgctxt \"logic 1 message 1\"\n"
           "msgid \"\"\n"
           "\"Hello, %w1!\\n\"\n"
           "\"Welcome.\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Used by: set.string.\n"
           "#. set.string keeps only 39 characters.\n"
           "#: lgc/RM.1\n"
           "msgctxt \"logic 1 message 3\"\n"
           "msgid \"Name?\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Used by: set.game.id.\n"
           "#. set.game.id: this is the saved-game ID; do not translate it.\n"
           "#: lgc/RM.1\n"
           "msgctxt \"logic 1 message 4\"\n"
           "msgid \"SQ2\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Used by: display.\n"
           "#: lgc/RM.1\n"
           "msgctxt \"logic 1 message 5\"\n"
           "msgid \"Opéra \\\"quoted\\\"\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Used by: set.cursor.char.\n"
           "#. set.cursor.char uses only the first character.\n"
           "#: lgc/RM.1\n"
           "msgctxt \"logic 1 message 6\"\n"
           "msgid \"*\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Named by no command directly (through a variable, %m or %g, or not at all).\n"
           "#. Keep these escapes: %v3|2, %m1\n"
           "#: lgc/RM.1\n"
           "msgctxt \"logic 1 message 7\"\n"
           "msgid \"Unused %v3|2 and %m1\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Named by no command directly (through a variable, %m or %g, or not at all).\n"
           "#: lgc/RM.1\n"
           "msgctxt \"logic 1 message 8\"\n"
           "msgid \"\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Inventory item; in no room at the start.\n"
           "#: OBJECT\n"
           "msgctxt \"object 0\"\n"
           "msgid \"?\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Inventory item; starts in room 5.\n"
           "#: OBJECT\n"
           "msgctxt \"object 1\"\n"
           "msgid \"key\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Inventory item; the player carries it from the start.\n"
           "#: OBJECT\n"
           "msgctxt \"object 2\"\n"
           "msgid \"lamp\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Shown by show.obj under the view's picture.\n"
           "#: view/VIEW.0\n"
           "msgctxt \"view 0 description\"\n"
           "msgid \"A golden key\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Words of one parser group, separated by |: lower-case a-z words, each in one "
           "group only.\n"
           "#. Group 0: words the parser drops (a, the, ...).\n"
           "#: WORDS.TOK\n"
           "msgctxt \"words 0\"\n"
           "msgid \"a\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Words of one parser group, separated by |: lower-case a-z words, each in one "
           "group only.\n"
           "#. Group 1: the placeholder said uses for any one word.\n"
           "#: WORDS.TOK\n"
           "msgctxt \"words 1\"\n"
           "msgid \"anyword\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Words of one parser group, separated by |: lower-case a-z words, each in one "
           "group only.\n"
           "#: WORDS.TOK\n"
           "msgctxt \"words 5\"\n"
           "msgid \"door | doors\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Words of one parser group, separated by |: lower-case a-z words, each in one "
           "group only.\n"
           "#: WORDS.TOK\n"
           "msgctxt \"words 7\"\n"
           "msgid \"open\"\n"
           "msgstr \"\"\n"
           "\n"
           "#. Words of one parser group, separated by |: lower-case a-z words, each in one "
           "group only.\n"
           "#. Group 9999: the placeholder said uses for the rest of the line.\n"
           "#: WORDS.TOK\n"
           "msgctxt \"words 9999\"\n"
           "msgid \"rol\"\n"
           "msgstr \"\"\n";
}

TEST(Export, EveryTextWithItsContextCommentsAndCodePage) {
    testsupport::WorkDir dir;
    testsupport::write_game_files(dir.path, small_game());
    const Outcome outcome = run_agitext({"export"});
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(outcome.output, "");
    // The counts add up: 7 + 3 + 1 + 5 = 16. The summary goes to standard error, which leaves
    // standard output free for the catalogue when it is sent there.
    EXPECT_EQ(outcome.errors,
              "16 entries (7 messages, 3 items, 1 view descriptions, 5 word groups) written to "
              "messages.pot.\n");
    const Bytes pot = testsupport::read_file("messages.pot");
    EXPECT_EQ(std::string(pot.begin(), pot.end()), expected_small_catalogue());

    // The same game gives the same bytes, to standard output with "-o -".
    const Outcome again = run_agitext({"export", "-o", "-"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.output, expected_small_catalogue());
    // One file more than the game had is messages.pot from the first run; the second run must not
    // have created another.
    EXPECT_EQ(testsupport::read_tree(".").size(), small_game().size() + 1);
}

TEST(Export, CodePagesReadTheSameBytesAsTheirOwnCharacters) {
    testsupport::WorkDir dir;
    testsupport::LogicParts logic;
    // The two bytes lie above ASCII, where the code pages differ. Between them the cases show that
    // a charset may be given as a bare number or with cp in either case.
    logic.messages = {"\x82\xF0"};
    testsupport::write_file("lgc/RM.0", testsupport::logic_bytes(logic));
    // In code page 850 the second byte is a soft hyphen, which is normally invisible, so it is
    // written as an escape.
    const struct {
        const char* charset;
        const char* text;
    } cases[] = {{"437", "é≡"}, {"CP850", "é\u00AD"}, {"866", "ВЁ"}, {"cp1252", "‚ð"}};
    for (const auto& c : cases) {
        const Outcome outcome = run_agitext({"export", "--charset", c.charset, "-o", "-"});
        // The game has neither OBJECT nor WORDS.TOK, so status 0 also shows that missing files
        // alone do not fail an export.
        EXPECT_EQ(outcome.status, 0) << c.charset;
        // The quotes on both sides make the match cover the whole text, so stray characters before
        // or after it would be noticed.
        EXPECT_NE(outcome.output.find(std::string("msgid \"") + c.text + "\""), std::string::npos)
            << c.charset << "\n"
            << outcome.output;
    }
}

TEST(Export, MissingAndMalformedFilesAreNamedAndLeftOut) {
    testsupport::WorkDir dir;
    testsupport::LogicParts logic;
    logic.messages = {"Kept"};
    // The lower-case name must be found as logic 2, and its reference line must keep the spelling
    // used on disk.
    testsupport::write_file("lgc/rm.2", testsupport::logic_bytes(logic));
    testsupport::write_file("lgc/RM.3", {0x40, 0x00, 0x01});                 // code past the end
    testsupport::write_file("view/VIEW.4", {0x00, 0x00, 0x00, 0x09, 0x00});  // offset past end
    const Outcome outcome = run_agitext({"export", "-o", "-"});
    // The malformed files bring the status to 1, while the readable logic is still exported.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find("msgctxt \"logic 2 message 1\""), std::string::npos);
    EXPECT_NE(outcome.output.find("#: lgc/rm.2"), std::string::npos);
    // Each problem is looked for separately, so their order is free. The reason for RM.3 is left
    // open after the bracket, while the one for VIEW.4 is checked in full.
    for (const char* named :
         {"OBJECT: not found; its texts are left out.\n",
          "WORDS.TOK: not found; its texts are left out.\n", "lgc/RM.3: malformed (",
          "view/VIEW.4: malformed (description offset past the view's end)"}) {
        EXPECT_NE(outcome.errors.find(named), std::string::npos) << named << outcome.errors;
    }
}

}  // namespace
}  // namespace agitexttest
