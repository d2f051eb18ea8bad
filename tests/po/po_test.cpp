/*
 * Exercises the reading and writing of PO catalogues as text in memory. One test parses a sample
 * dense with comments, escapes and plurals and looks at the resulting entries, and one feeds in
 * malformed texts and checks the reported line. The last builds a catalogue, compares the written
 * text exactly, then reads that text again and compares the entries with those it started from.
 */
#include <gtest/gtest.h>

#include <string>

#include "po/catalogue.h"

namespace {

// The sample also varies its layout: blanks around continued strings, a CRLF line end, and a msgid
// that follows a msgstr with no blank line between, which must still begin a new entry.
TEST(PoRead, EntriesCommentsStringsAndEscapes) {
    const std::string text =
        "# header comment\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\n"
        "#: lgc/RM.1\n"
        "#, fuzzy, no-c-format\n"
        "#. used by print\n"
        "# translator's note\n"
        "#| msgid \"old\"\n"
        "#.second extracted\n"
        "msgctxt \"logic 1 message 1\"\n"
        "msgid \"\"\n"
        "\"two \"\n"
        "  \"lines\\n\"   \n"
        "\"tab\\there \\\"quoted\\\" back\\\\slash \\101\\x42\\r\"\n"
        "msgstr \"deux\"\n"
        "\t\"\\nlignes\"\n"
        "msgid \"no context\"\n"
        "msgstr \"\"\r\n"
        "\n"
        "msgid \"one\"\n"
        "msgid_plural \"many\"\n"
        "msgstr[0] \"un\"\n"
        "msgstr[1] \"beaucoup\"\n"
        "\n"
        "#~ msgctxt \"object 3\"\n"
        "#~ msgid \"gone\"\n"
        "#~ msgstr \"parti\"\n";
    const po::ReadResult read = po::read_po(text);
    ASSERT_TRUE(read.ok) << read.error_line << ": " << read.error;
    const auto& entries = read.catalogue.entries;
    // Five entries: the header with its empty msgid, the logic message, the one without context,
    // the plural and the obsolete one. The checks below index into them, so a wrong count has to
    // stop the test here.
    ASSERT_EQ(entries.size(), 5u);

    EXPECT_EQ(entries[0].translator_comments, std::vector<std::string>{"header comment"});
    EXPECT_EQ(entries[0].translations[0], "Content-Type: text/plain; charset=UTF-8\n");

    const po::Entry& e = entries[1];
    EXPECT_EQ(e.references, std::vector<std::string>{"lgc/RM.1"});
    EXPECT_EQ(e.flags, (std::vector<std::string>{"fuzzy", "no-c-format"}));
    EXPECT_TRUE(po::has_flag(e, "fuzzy"));
    EXPECT_EQ(e.extracted_comments,
              (std::vector<std::string>{"used by print", "second extracted"}));
    EXPECT_EQ(e.translator_comments, std::vector<std::string>{"translator's note"});
    // The text after "#|" is kept as it stands, quotes included, and not parsed into a string.
    EXPECT_EQ(e.previous, std::vector<std::string>{"msgid \"old\""});
    EXPECT_EQ(e.context, "logic 1 message 1");
    // Adjacent strings are joined with nothing between them, and the blanks outside the quotes are
    // dropped. The octal escape \101 gives A and the hexadecimal \x42 gives B.
    EXPECT_EQ(e.id, "two lines\ntab\there \"quoted\" back\\slash AB\r");
    EXPECT_EQ(e.translations, std::vector<std::string>{"deux\nlignes"});
    EXPECT_EQ(e.line, 13u);
    EXPECT_FALSE(e.obsolete);

    // The context is optional, so an entry without msgctxt differs from one whose context is an
    // empty string.
    EXPECT_FALSE(entries[2].context);
    EXPECT_EQ(entries[2].id, "no context");
    EXPECT_EQ(entries[3].id_plural, "many");
    EXPECT_EQ(entries[3].translations, (std::vector<std::string>{"un", "beaucoup"}));
    EXPECT_TRUE(entries[4].obsolete);
    EXPECT_EQ(entries[4].context, "object 3");
    EXPECT_EQ(entries[4].translations[0], "parti");
}

TEST(PoRead, SyntaxErrorsGiveTheirLine) {
    const struct {
        const char* text;
        // Counted from 1.
        std::size_t line;
    } cases[] = {
        {"msgid \"a\"\nmsgstr \"b\"\nmsgfoo \"c\"\n", 3},
        {"msgid \"a\"\nmsgstr \"b\n", 2},
        {"msgid \"a\"\n\"x\" y\nmsgstr \"\"\n", 2},
        {"\"stray\"\n", 1},
        {"msgid \"a\"\nmsgstr \"\\q\"\n", 2},
        {"msgid \"a\"\nmsgstr \"\\x\"\n", 2},
        {"msgstr \"b\"\n", 1},
        {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n", 3},
        {"msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", 3},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr \"c\"\n", 3},
        {"msgid \"a\"\nmsgstr[0] \"c\"\n", 2},
        {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[1] \"c\"\n", 3},
        {"msgid \"a\"\nmsgctxt \"c\"\nmsgstr \"\"\n", 2},
        {"# only\nmsgid \"a\"\n", 2},
        {"msgid a\nmsgstr \"\"\n", 1},
        {"#~ msgid \"a\"\nmsgstr \"\"\n", 2},
        {"# c\n\nmsgctxt \"x\"\n", 3},
    };
    for (const auto& c : cases) {
        const po::ReadResult read = po::read_po(c.text);
        EXPECT_FALSE(read.ok) << c.text;
        EXPECT_EQ(read.error_line, c.line) << c.text << read.error;
        EXPECT_FALSE(read.error.empty());
    }
}

TEST(PoWrite, GettextLayoutThatReadsBack) {
    po::Catalogue catalogue;
    po::Entry header;
    header.flags = {"fuzzy"};
    header.translations = {"Language: \nContent-Type: text/plain; charset=UTF-8\n"};
    po::Entry message;
    message.extracted_comments = {"Used by: print."};
    message.references = {"lgc/RM.3"};
    message.context = "logic 3 message 1";
    // Holds a line break, quotes, a backslash and control characters, so that both the splitting
    // into lines and the escaping show. The byte 1 has no letter escape and is written as three
    // octal digits, \001.
    message.id = "First line\nsecond \"line\" \\ with a tab\t and a bell\a and \x01.";
    message.translations = {""};
    po::Entry long_one;
    long_one.context = "object 1";
    // 50 + 1 + 50 + 4 = 105 characters without a line break, so the writer has to fold it. The
    // break comes after the blank, which stays at the end of the first piece so that joining the
    // pieces restores the text.
    long_one.id = std::string(50, 'a') + " " + std::string(50, 'b') + " end";
    long_one.translations = {"x"};
    catalogue.entries = {header, message, long_one};

    const std::string text = po::write_po(catalogue);
    EXPECT_EQ(text,
              "#, fuzzy\n"
              "msgid \"\"\n"
              "msgstr \"\"\n"
              "\"Language: \\n\"\n"
              "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
              "\n"
              "#. Used by: print.\n"
              "#: lgc/RM.3\n"
              "msgctxt \"logic 3 message 1\"\n"
              "msgid \"\"\n"
              "\"First line\\n\"\n"
              "\"second \\\"line\\\" \\\\ with a tab\\t and a bell\\a and \\001.\"\n"
              "msgstr \"\"\n"
              "\n"
              "msgctxt \"object 1\"\n"
              "msgid \"\"\n"
              "\"" +
                  std::string(50, 'a') +
                  " \"\n"
                  "\"" +
                  std::string(50, 'b') +
                  " end\"\n"
                  "msgstr \"x\"\n");
    const po::ReadResult back = po::read_po(text);
    ASSERT_TRUE(back.ok) << back.error;
    // Guards the indexing in the loop below.
    ASSERT_EQ(back.catalogue.entries.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.catalogue.entries[i].id, catalogue.entries[i].id);
        EXPECT_EQ(back.catalogue.entries[i].context, catalogue.entries[i].context);
        EXPECT_EQ(back.catalogue.entries[i].translations, catalogue.entries[i].translations);
        EXPECT_EQ(back.catalogue.entries[i].flags, catalogue.entries[i].flags);
    }
}

}  // namespace
