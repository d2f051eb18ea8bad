// Sources in each dialect and the bytes they must compile to, worked out by hand from the
// layout of logic code: opcodes and argument bytes from the command table, FF/FD/FC/FE and
// their displacements, message numbers lowest-free in source order.
#include <gtest/gtest.h>

#include <string>

#include "agilogic/compile.h"
#include "tests/agilogic/compile_support.h"

namespace {

using agilogic::Dialect;
using agilogic_test::Bytes;
using agilogic_test::Texts;

// One row is a source and the logic it must give. The name also becomes the name of the test, so
// two rows must not share one.
struct Case {
    const char* name;
    Dialect dialect;
    std::string source;
    // The code bytes alone, without the messages. A displacement is two bytes, low byte first,
    // counted from the byte after it; a word group in said is stored low byte first as well, so
    // 9999 is 0F 27.
    Bytes code;
    // The texts by number from 1, where nullopt is a number inside the section that has no text.
    // In the lowest-free row 2 and 4 are declared, so "one" takes 1 and "three" takes 3, the
    // second "one" finds 1 again, and the use of m6 stretches the list to 6 with 5 and 6 absent.
    Texts messages;
};

// Stands before kCases because that table copies it while both are being initialised, which
// happens in the order of definition; the index test at the end uses it too. Its goto is the last
// of 19 bytes and Top is at offset 0, so the displacement is -19, ED FF. The w2 becomes 01 because
// this dialect counts words from 1; in txt the same w2 stays 02.
const std::string kLgcSource =
    "[ a comment\r:Top\r++v1; // another\r--v2;\rs1 = \"a \" \"b\";\r"
    "word.to.string(s1, w2);\rif (f5) { goto(Top); }\r";

// Two rows show how jumps are counted. In the nested if/else the outer test skips 16 bytes, 10 00:
// 13 for the inner if with its else and 3 for the FE jump that closes the outer block, so a false
// test lands on the else part. The inner FE 02 00 lands on that closing jump and is not redirected
// to where it leads. In the label row goto(Loop) ends at offset 12 and goes back 12, F4 FF, while
// goto(End) ends at 15 and goes 2 on, over the print, to the return at 17.
const Case kCases[] = {
    {"txt joining: one space unless the text so far ends in one",
     Dialect::txt,
     "print(\"You are standing in a clearing.\" \"The view is most \" \"pleasant.\");\n"
     "print(\"a\" \" b\");\n"
     "return();\n",
     {0x65, 0x01, 0x65, 0x02, 0x00},
     {"You are standing in a clearing. The view is most pleasant.", "a  b"}},
    {"lgc joining: no space added",
     Dialect::lgc,
     "print(\"a \" \"b\" \"c\");\n",
     {0x65, 0x01},
     {"a bc"}},
    {"txt: a line that starts with '[' is a comment, as in lgc",
     Dialect::txt,
     "[ names for both dialects\n  [ indented\nv1 = 2;\n",
     {0x03, 0x01, 0x02},
     {}},
    {"a number written with a letter is that number",
     Dialect::txt,
     "move.obj.v(o0, v30, v253, v251, f118);\n",
     {0x52, 0x00, 30, 253, 251, 118},
     {}},
    {"declared messages are joined too", Dialect::txt, "#message 1 \"x\" \"y\"\n", {}, {"x y"}},
    {"escapes and bytes over 0x7F",
     Dialect::txt,
     "print(\"a\\\"b\\\\c\\nd\\%\xE9\");\n",
     {0x65, 0x01},
     {"a\"b\\c\nd\\%\xE9"}},
    {"messages lowest-free in source order around declared ones",
     Dialect::txt,
     "print(\"one\");\nprint(\"two\");\nprint(\"three\");\nprint(\"one\");\nprint(m6);\n"
     "#message 2 \"two\"\n#message 4 \"four\"\n",
     {0x65, 0x01, 0x65, 0x02, 0x65, 0x03, 0x65, 0x01, 0x65, 0x06},
     {"one", "two", "three", "four", std::nullopt, std::nullopt}},
    {"a text declared twice is the lower number; unused declarations are kept",
     Dialect::txt,
     "#message 5 \"a\"\n#message 3 \"a\"\n#message 3 \"a\"\nprint(\"a\");\n",
     {0x65, 0x03},
     {std::nullopt, std::nullopt, "a", std::nullopt, "a"}},
    {"#message N without a text makes the section reach N, absent",
     Dialect::txt,
     "print(\"a\");\n#message 3\n#message 2 \"b\"\n",
     {0x65, 0x01},
     {"a", "b", std::nullopt}},
    {"every command that takes a message",
     Dialect::txt,
     "display(1, 2, \"d\");\nset.menu(\"m\");\nset.menu.item(\"i\", c3);\nset.game.id(\"g\");\n"
     "set.string(s1, \"s\");\nget.string(s2, \"q\", 1, 2, 3);\nget.num(\"n\", v5);\nlog(\"l\");\n"
     "set.cursor.char(\"_\");\nprint.at(\"p\", 1, 2, 30);\n",
     {0x67, 0x01, 0x02, 0x01, 0x9C, 0x02, 0x9D, 0x03, 0x03, 0x8F, 0x04,
      0x72, 0x01, 0x05, 0x73, 0x02, 0x06, 0x01, 0x02, 0x03, 0x76, 0x07,
      0x05, 0x90, 0x08, 0x6C, 0x09, 0x97, 0x0A, 0x01, 0x02, 0x1E},
     {"d", "m", "i", "g", "s", "q", "n", "l", "_", "p"}},
    {"nested if/else, no jump threaded",
     Dialect::txt,
     "if (isset(f1)) {\n  if (isset(f2)) { print(m1); } else { print(m2); }\n} else {\n"
     "  print(m3);\n}\nreturn();\n",
     {0xFF, 0x07, 0x01, 0xFF, 0x10, 0x00,                                            //
      0xFF, 0x07, 0x02, 0xFF, 0x05, 0x00, 0x65, 0x01, 0xFE, 0x02, 0x00, 0x65, 0x02,  //
      0xFE, 0x02, 0x00, 0x65, 0x03, 0x00},
     {std::nullopt, std::nullopt, std::nullopt}},
    {"else if is an else block holding one if",
     Dialect::txt,
     "if (f1) { v1 = 1; } else if (f2) { v1 = 2; } else { v1 = 3; }\n",
     {0xFF, 0x07, 0x01, 0xFF, 0x06, 0x00, 0x03, 0x01, 0x01, 0xFE, 0x0F, 0x00,  //
      0xFF, 0x07, 0x02, 0xFF, 0x06, 0x00, 0x03, 0x01, 0x02, 0xFE, 0x03, 0x00, 0x03, 0x01, 0x03},
     {}},
    {"empty blocks",
     Dialect::txt,
     "if (f1) { }\nif (f1) {} else { v1 = 1; }\n",
     {0xFF, 0x07, 0x01, 0xFF, 0x00, 0x00,  //
      0xFF, 0x07, 0x01, 0xFF, 0x03, 0x00, 0xFE, 0x03, 0x00, 0x03, 0x01, 0x01},
     {}},
    {"or-groups, one-test ones included",
     Dialect::txt,
     "if ((v62 < 175) && (v80 != 46)) { }\nif ((v1 == 0 || v1 == 83)) { }\n"
     "if (v1 == 0 || v1 == 83) { }\n",
     {0xFF, 0xFC, 0x03, 0x3E, 0xAF, 0xFC, 0xFC, 0xFD, 0x01, 0x50, 0x2E, 0xFC, 0xFF, 0x00,
      0x00, 0xFF, 0xFC, 0x01, 0x01, 0x00, 0x01, 0x01, 0x53, 0xFC, 0xFF, 0x00, 0x00,  //
      0xFF, 0xFC, 0x01, 0x01, 0x00, 0x01, 0x01, 0x53, 0xFC, 0xFF, 0x00, 0x00},
     {}},
    {"comparisons and negations in the order written",
     Dialect::txt,
     "if (v1 == v2 && v1 < 3 && v1 > v2 && v1 >= 4 && v1 <= v2 && v1 != v2 && !isset(f5) && f6 "
     "&& !f7) { }\n",
     {0xFF, 0x02, 0x01, 0x02, 0x03, 0x01, 0x03, 0x06, 0x01, 0x02, 0xFD,
      0x03, 0x01, 0x04, 0xFD, 0x06, 0x01, 0x02, 0xFD, 0x02, 0x01, 0x02,
      0xFD, 0x07, 0x05, 0x07, 0x06, 0xFD, 0x07, 0x07, 0xFF, 0x00, 0x00},
     {}},
    {"items by name in any case, said words by group",
     Dialect::txt,
     "get(\"rock\");\ndrop(\"CAR KEY\");\nput(\"car key\", v1);\nget(i3);\n"
     "if (obj.in.room(\"Car Key\", v255) && has(\"rock\")) { }\n"
     "if (said(\"look\", \"pick up\", \"anyword\") || said(\"examine\", 9999)) { }\n",
     {0x5C, 0x01, 0x5E, 0x02, 0x5F, 0x02, 0x01, 0x5C, 0x03,  //
      0xFF, 0x0A, 0x02, 0xFF, 0x09, 0x01, 0xFF, 0x00, 0x00,  //
      0xFF, 0xFC, 0x0E, 0x03, 0x14, 0x00, 0x1E, 0x00, 0x01, 0x00,
      0x0E, 0x02, 0x14, 0x00, 0x0F, 0x27, 0xFC, 0xFF, 0x00, 0x00},
     {}},
    {"argument letters",
     Dialect::txt,
     "set.view(o1, 5);\nend.of.loop(o2, f3);\nset.key(1, 2, c4);\nrandom(1, 10, v7);\n"
     "print.v(v2);\nword.to.string(s1, w2);\n",
     {0x29, 0x01, 0x05, 0x49, 0x02, 0x03, 0x79, 0x01, 0x02, 0x04, 0x82, 0x01, 0x0A, 0x07, 0x66,
      0x02, 0x74, 0x01, 0x02},
     {}},
    {"every assignment form",
     Dialect::txt,
     "v1 = 5;\nv1 = v2;\nv1++;\nv1--;\nv1 += 3;\nv1 += v2;\nv1 -= 3;\nv1 -= v2;\n"
     "v1 = v1 + 4;\nv1 = v1 - v3;\n*v1 = 7;\n*v1 = v2;\nv1 = *v2;\nv1 *= 2;\nv1 *= v2;\n"
     "v1 /= 2;\nv1 /= v2;\n",
     {0x03, 0x01, 0x05, 0x04, 0x01, 0x02, 0x01, 0x01, 0x02, 0x01, 0x05, 0x01, 0x03,
      0x06, 0x01, 0x02, 0x07, 0x01, 0x03, 0x08, 0x01, 0x02, 0x05, 0x01, 0x04, 0x08,
      0x01, 0x03, 0x0B, 0x01, 0x07, 0x09, 0x01, 0x02, 0x0A, 0x01, 0x02, 0xA5, 0x01,
      0x02, 0xA6, 0x01, 0x02, 0xA7, 0x01, 0x02, 0xA8, 0x01, 0x02},
     {}},
    {"labels and gotos both ways",
     Dialect::txt,
     "Loop:\nv1++;\nif (v1 < 10) { goto(Loop); }\ngoto(End);\nprint(m1);\nEnd:\nreturn();\n",
     {0x01, 0x01, 0xFF, 0x03, 0x01, 0x0A, 0xFF, 0x03, 0x00, 0xFE, 0xF4, 0xFF, 0xFE, 0x02, 0x00,
      0x65, 0x01, 0x00},
     {std::nullopt}},
    {"lgc: [ comments, CR line ends, ++v, --v, :label, sN = text, wN from 1, bare flag",
     Dialect::lgc,
     kLgcSource,
     {0x01, 0x01, 0x02, 0x02, 0x72, 0x01, 0x01, 0x74, 0x01, 0x01, 0xFF, 0x07, 0x05, 0xFF, 0x03,
      0x00, 0xFE, 0xED, 0xFF},
     {"a b"}},
    {"lgc: names in any case, reserved first, then globals.txt, the .wag, the file's own",
     Dialect::lgc,
     "#define MYFLAG f60\n#define score v41\n#define NewRoom f99\n#define greeting \"hello\"\n"
     "if (newroom) { new.room(RM4.ORCH_PIT); }\negox = CURRENTROOM;\nscore = RED;\n"
     "if (!myflag) { print(greeting); }\nload.view(V.DOOR);\n",
     {0xFF, 0x07, 0x05, 0xFF, 0x02, 0x00, 0x12, 0x04, 0x04, 0x28, 0x00, 0x03, 0x29,
      0x04, 0xFF, 0xFD, 0x07, 0x32, 0xFF, 0x02, 0x00, 0x65, 0x01, 0x1E, 0x0C},
     {"hello"}},
    {"lgc: the .wag's texts as messages",
     Dialect::lgc,
     "#message 2 gameAboutMsg\nprint(gameVersionMsg);\nset.game.id(gameID);\n",
     {0x65, 0x01, 0x8F, 0x03},
     {"v1.0", "About \"it\"", "TEST"}},
    {"txt: #define, matched in any case, and a bare flag",
     Dialect::txt,
     "#define door f10\n#define score v3\nif (DOOR) { Score = 2; }\n",
     {0xFF, 0x07, 0x0A, 0xFF, 0x03, 0x00, 0x03, 0x03, 0x02},
     {}},
    {"txt ignores the game's lgc names",
     Dialect::txt,
     "#define egoX v7\negoX = 1;\n",
     {0x03, 0x07, 0x01},
     {}},
};

class CompileBytes : public testing::TestWithParam<Case> {};

// Asks only that the compile succeeds and gives the right bytes, so a source that draws a warning
// may stand in the table. The move.obj.v row is one: its v251 is taken as the number 251, with a
// warning that compile_errors_test.cpp checks.
TEST_P(CompileBytes, GivesTheBytesWorkedOutByHand) {
    const Case& c = GetParam();
    // The file name only has to suit the dialect, which is passed on its own. No files are
    // supplied, so a row cannot use #include.
    const agilogic::CompileResult result = agilogic::compile_logic(
        c.dialect == Dialect::txt ? "room.txt" : "room.lgc", c.source, c.dialect,
        agilogic_test::test_game(), agilogic_test::files_in_memory({}));
    // The first diagnostic is printed when the compile fails; the list is checked for being empty
    // first, because front() on an empty vector is undefined.
    ASSERT_TRUE(result.ok) << (result.diagnostics.empty() ? "" : result.diagnostics.front());
    // Code and messages are compared as one logic, so a text stored under the wrong number fails
    // even where the code bytes agree.
    EXPECT_EQ(result.logic, agilogic_test::logic_bytes(c.code, c.messages));
}

INSTANTIATE_TEST_SUITE_P(Sources, CompileBytes, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them distinct, while the row names are sentences,
                             // so they have to be converted.
                             return agilogic_test::test_name(info.param.name);
                         });

TEST(CompileIncludes, ReadsIncludedFilesRelativeToTheIncludingFile) {
    // The inner #include says only "more.txt" and must be found as src/inc/more.txt, beside
    // defs.txt and not beside room.txt. The code of an included file stands where its #include
    // line is, so v1 = 2 comes before the print. Message 1 is taken by the declared "x", which
    // leaves 2 for "a".
    const std::string main = "#include \"inc/defs.txt\"\nprint(\"a\");\n";
    const agilogic::CompileResult result = agilogic::compile_logic(
        "src/room.txt", main, Dialect::txt, agilogic_test::test_game(),
        agilogic_test::files_in_memory(
            {{"src/inc/defs.txt", "#message 1 \"x\"\n#include \"more.txt\"\n"},
             {"src/inc/more.txt", "v1 = 2;\n"}}));
    ASSERT_TRUE(result.ok) << (result.diagnostics.empty() ? "" : result.diagnostics.front());
    EXPECT_EQ(result.logic, agilogic_test::logic_bytes({0x03, 0x01, 0x02, 0x65, 0x02}, {"x", "a"}));
}

TEST(CompileGame, AGameWithoutItsIndexCompilesAsAnIndexedOne) {
    // Both games start from the same test_game(), and only this one is passed to index_logic_game.
    // Source and file reader are shared as well, so the index is the sole difference between a and
    // b.
    agilogic::LogicGame indexed = agilogic_test::test_game();
    agilogic::index_logic_game(indexed);
    const auto read = agilogic_test::files_in_memory({});
    const agilogic::CompileResult a = agilogic::compile_logic("room.lgc", kLgcSource, Dialect::lgc,
                                                              agilogic_test::test_game(), read);
    const agilogic::CompileResult b =
        agilogic::compile_logic("room.lgc", kLgcSource, Dialect::lgc, indexed, read);
    // Both must succeed first, or two failed compiles with equal results would pass the
    // comparison.
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(a.logic, b.logic);
}

}  // namespace
