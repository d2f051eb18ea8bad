// Sources and the diagnostics they must give, each naming the place as FILE:LINE:COLUMN, all
// of them in source order with their notes; a logic is made only when no error is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "agilogic/compile.h"
#include "tests/agilogic/compile_support.h"

namespace {

using agilogic::Dialect;

// One row is a source and the complete list of diagnostics it must draw. The last two fields have
// defaults, so most rows leave them out; a row that sets without_game_files has to write {} for
// the includes before it, because the fields are filled by position.
struct ErrorCase {
    const char* name;
    Dialect dialect;
    std::string source;
    // Holds warnings and notes as well as errors, in the order they must come. The test reads from
    // these lines whether a logic is expected, so a row with warnings alone, or with an empty
    // list, must compile.
    std::vector<std::string> errors;
    // Files that #include can find, by path. The main source is handed over directly and is not
    // looked up here, so the rows in which room.txt is included again must list it as well.
    std::map<std::string, std::string> includes = {};
    bool without_game_files = false;  // the game has no OBJECT and no WORDS.TOK
};

std::string many_messages(int count) {
    std::string source;
    for (int i = 1; i <= count; ++i) source += "print(\"text " + std::to_string(i) + "\");\n";
    return source;
}

// One assignment compiles to 3 bytes, so the block is 11000 x 3 = 33000 bytes, more than the 32767
// that a signed 16-bit displacement can skip. The error is placed at the if, whose jump it is, and
// not at the end of the block.
std::string long_block() {
    std::string source = "if (f1) {\n";
    for (int i = 0; i < 11000; ++i) source += "v1 = 1;\n";
    return source + "}\n";
}

std::string repeated(const std::string& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

// `count` blocks, each inside the one before.
std::string nested_blocks(int count) {
    return repeated("if (f1) {\n", count) + repeated("}\n", count);
}

// Every one of 256 missing files is reported; the 257th #include line is one too many.
std::vector<std::string> include_errors() {
    std::vector<std::string> errors;
    for (int line = 1; line <= 256; ++line) {
        errors.push_back("room.txt:" + std::to_string(line) +
                         ":1: error: #include \"none.txt\" not found");
    }
    // The last line gives the error for the limit in place of the one for the missing file, not in
    // addition to it.
    errors.push_back("room.txt:257:1: error: more than 256 #include lines");
    return errors;
}

// Lines and columns count from 1. A note comes right after the error or warning it explains, even
// if it points further up: the label defined twice gives its error at 3:1 and then the note at
// 1:1. A note on a #define points at the value, not the name, so for "#define door f5" it is
// column 14. Many rows put one mistake on each line, which also shows that the compiler goes on
// after an error. In the warning rows a text skips declared numbers: with 1, 2 and 12 declared,
// the printed text takes 3.
const ErrorCase kErrorCases[] = {
    {"unknown command", Dialect::txt, "foo(1);\n", {"room.txt:1:1: error: unknown command 'foo'"}},
    {"a test as an action",
     Dialect::txt,
     "\nisset(f1);\n",
     {"room.txt:2:1: error: isset is a test: it belongs in an if's condition"}},
    {"wrong number of arguments",
     Dialect::txt,
     "v1 = 1;\nprint();\n",
     {"room.txt:2:1: error: print takes 1 argument, not 0"}},
    {"wrong kind of argument",
     Dialect::txt,
     "set(v1);\nprint(v1);\n",
     {"room.txt:1:5: error: argument 1 of set must be a flag (fN)",
      "room.txt:2:7: error: argument 1 of print must be a message (mN or a text)"}},
    {"said word not in WORDS.TOK",
     Dialect::txt,
     "if (said(\"xyzzy\")) {}\n",
     {"room.txt:1:10: error: no word \"xyzzy\" in WORDS.TOK"}},
    {"item not in OBJECT",
     Dialect::txt,
     "get(\"banana\");\n",
     {"room.txt:1:5: error: no item \"banana\" in OBJECT"}},
    {"numbers and variables over 255",
     Dialect::txt,
     "v1 = 256;\nv256 = 1;\n",
     {"room.txt:1:6: error: '256' is over 255", "room.txt:2:1: error: 'v256' is over 255"}},
    {"unterminated string",
     Dialect::txt,
     "v1 = 1;\nprint(\"abc);\nv2 = 2;\n",
     {
         "room.txt:2:7: error: unterminated string",
     }},
    {"unbalanced parentheses",
     Dialect::txt,
     "print(\"a\";\n",
     {"room.txt:1:10: error: unbalanced parentheses: expected ')' before ';'"}},
    {"unclosed brace",
     Dialect::txt,
     "if (f1) {\nprint(\"a\");\n",
     {"room.txt:1:9: error: unbalanced braces: this '{' is not closed"}},
    {"stray closing brace",
     Dialect::txt,
     "v1 = 1;\n}\n",
     {"room.txt:2:1: error: unbalanced braces: '}' without '{'"}},
    {"undefined label",
     Dialect::txt,
     "goto(Nowhere);\n",
     {"room.txt:1:6: error: the label 'Nowhere' is not defined"}},
    {"label defined twice",
     Dialect::txt,
     "A:\nv1 = 1;\nA:\ngoto(A);\n",
     {"room.txt:3:1: error: the label 'A' is defined twice",
      "room.txt:1:1: note: 'A' is first defined here"}},
    {"message declared twice with different texts",
     Dialect::txt,
     "#message 1 \"a\"\n#message 1 \"a\"\n#message 1 \"b\"\nprint(m1);\n",
     {"room.txt:3:1: error: message 1 is declared again with another text",
      "room.txt:1:1: note: message 1 was first declared here"}},
    {"message without a number",
     Dialect::txt,
     "#message \"a\"\n",
     {"room.txt:1:1: error: #message needs a number and a text"}},
    {"message number out of range",
     Dialect::txt,
     "#message 256 \"a\"\n",
     {"room.txt:1:10: error: message numbers run from 1 to 255"}},
    {"more than 255 messages",
     Dialect::txt,
     many_messages(256),
     {"room.txt:256:7: error: more than 255 messages"}},
    {"include not found",
     Dialect::txt,
     "#include \"missing.txt\"\n",
     {"room.txt:1:1: error: #include \"missing.txt\" not found"}},
    {"include of itself",
     Dialect::txt,
     "v1 = 1;\n#include \"room.txt\"\n",
     {"room.txt:2:1: error: #include \"room.txt\" includes itself"},
     {{"room.txt", "v1 = 1;\n#include \"room.txt\"\n"}}},
    {"include cycle through another file",
     Dialect::txt,
     "#include \"a.txt\"\n",
     {"a.txt:2:1: error: #include \"room.txt\" includes itself",
      "a.txt:2:1: note: in file included from room.txt:1"},
     {{"a.txt", "v1 = 1;\n#include \"room.txt\"\n"}, {"room.txt", "#include \"a.txt\"\n"}}},
    {"errors in source order through an include",
     Dialect::txt,
     "foo();\n#include \"b.txt\"\nv1 = 300;\n",
     {"room.txt:1:1: error: unknown command 'foo'", "b.txt:1:1: error: unknown command 'bar'",
      "b.txt:1:1: note: in file included from room.txt:2",
      "room.txt:3:6: error: '300' is over 255"},
     {{"b.txt", "bar();\n"}}},
    {"jump out of range",
     Dialect::txt,
     long_block(),
     {"room.txt:1:1: error: the jump of 33000 bytes does not fit in 16 bits"}},
    {"&& and || mixed",
     Dialect::txt,
     "if (f1 && f2 || f3) {}\n",
     {"room.txt:1:14: error: '&&' and '||' mixed: put the or-group in parentheses"}},
    {"lgc: word numbers from 1",
     Dialect::lgc,
     "word.to.string(s1, w0);\n",
     {"room.lgc:1:20: error: word numbers count from w1"}},
    {"lgc: lines ended by CR alone",
     Dialect::lgc,
     "v1 = 1;\r[ note\rfoo();\r",
     {"room.lgc:3:1: error: unknown command 'foo'"}},
    {"lgc: unknown name",
     Dialect::lgc,
     "v1 = nothing;\n",
     {"room.lgc:1:6: error: unknown name 'nothing'"}},
    // Warnings: the logic is still made.
    {"a number written with a letter",
     Dialect::txt,
     "move.obj.v(o0, v30, v253, v251, f118);\n",
     {"room.txt:1:27: warning: argument 4 of move.obj.v is a number: 'v251' is read as 251 "
      "without its letter 'v'"}},
    {"lgc: a number written with a letter through a define",
     Dialect::lgc,
     "#define speed f251\nmove.obj.v(ego, v30, v253, speed, f118);\n",
     {"room.lgc:2:28: warning: argument 4 of move.obj.v is a number: 'f251' is read as 251 "
      "without its letter 'f'",
      "room.lgc:1:15: note: 'speed' is defined here"}},
    {"an edited #message that no command uses",
     Dialect::txt,
     "print(\"Hello\");\nreturn();\n#message 1 \"Howdy\"\n",
     {"room.txt:3:1: warning: message 1 is declared but no command uses it",
      "room.txt:1:7: note: this text is not that of message 1: it took message 2"}},
    {"a #message named as %mN in a text is not warned of; %m12 and %m02 name no other",
     Dialect::txt,
     "print(\"%m12 and %m02\");\nreturn();\n#message 1 \"A\"\n#message 2 \"B\"\n"
     "#message 12 \"C\"\n",
     {"room.txt:3:1: warning: message 1 is declared but no command uses it",
      "room.txt:1:7: note: this text is not that of message 1: it took message 3",
      "room.txt:4:1: warning: message 2 is declared but no command uses it"}},
    {"a #message shown through a variable is not warned of",
     Dialect::txt,
     "v1 = 1;\nprint.v(v1);\n#message 1 \"Howdy\"\n",
     {}},
    {"a label no goto leads to",
     Dialect::txt,
     "Start:\nreturn();\n",
     {"room.txt:1:1: warning: label 'Start' is never the target of a goto"}},
    {"code after return()",
     Dialect::txt,
     "if (f1) {\nreturn();\n}\nreturn();\n;\nv1 = 1;\nv2 = 2;\n",
     {"room.txt:6:1: warning: this code follows return() and no jump reaches it"}},
    {"code after return() that a label makes reachable",
     Dialect::lgc,
     "goto(Back);\nreturn();\n:Back\nv1 = 1;\n",
     {}},
    // Notes.
    {"a value from a #define names the define",
     Dialect::txt,
     "#define door f5\nset.view(door, 1);\nv1 = door;\n",
     {"room.txt:2:10: error: argument 1 of set.view must be a screen object (oN)",
      "room.txt:1:14: note: 'door' is defined here",
      "room.txt:3:6: error: expected a number or a variable (vN)",
      "room.txt:1:14: note: 'door' is defined here"}},
    {"a #define over 255",
     Dialect::txt,
     "#define big 300\nv1 = big;\n",
     {"room.txt:2:6: error: 'big' is over 255", "room.txt:1:13: note: 'big' is defined here"}},
    {"did you mean: a command, a test, a said word, an item",
     Dialect::txt,
     "prnt(\"a\");\nif (isst(f1)) {}\nif (said(\"lok\")) {}\nget(\"rok\");\n",
     {"room.txt:1:1: error: unknown command 'prnt'", "room.txt:1:1: note: did you mean 'print'?",
      "room.txt:2:5: error: unknown test 'isst'", "room.txt:2:5: note: did you mean 'isset'?",
      "room.txt:3:10: error: no word \"lok\" in WORDS.TOK",
      "room.txt:3:10: note: did you mean 'look'?", "room.txt:4:5: error: no item \"rok\" in OBJECT",
      "room.txt:4:5: note: did you mean 'rock'?"}},
    {"lgc: did you mean a name",
     Dialect::lgc,
     "v1 = egoz;\n",
     {"room.lgc:1:6: error: unknown name 'egoz'", "room.lgc:1:6: note: did you mean 'egoX'?"}},
    {"no WORDS.TOK and no OBJECT: one error each",
     Dialect::txt,
     "if (said(\"look\")) {}\nif (said(\"tree\")) {}\nget(\"rock\");\nget(\"rock\");\n",
     {"room.txt:1:10: error: a said word needs the game's WORDS.TOK, which is not in /games/x",
      "room.txt:3:5: error: an item given by its name needs the game's OBJECT, which is not in "
      "/games/x"},
     {},
     true},
    // Errors no other row gives.
    {"an action as a test",
     Dialect::txt,
     "if (print(\"a\")) {}\n",
     {"room.txt:1:5: error: print is an action, not a test"}},
    {"not twice", Dialect::txt, "if (!(!isset(f1))) {}\n", {"room.txt:1:7: error: '!' twice"}},
    {"not before a comparison",
     Dialect::txt,
     "if (!v1 == 2) {}\n",
     {"room.txt:1:6: error: write the opposite comparison instead of '!' before it"}},
    {"a comparison of a flag",
     Dialect::txt,
     "if (f1 == 2) {}\nif (v1 == \"a\") {}\n",
     {"room.txt:1:5: error: a comparison needs a variable (vN) on its left",
      "room.txt:2:11: error: a comparison needs a number or a variable (vN) on its right"}},
    {"no test",
     Dialect::txt,
     "if (v1) {}\nif (\"a\") {}\nif () {}\n",
     {"room.txt:1:5: error: expected a test before 'v1'",
      "room.txt:2:5: error: expected a test before a text",
      "room.txt:3:5: error: an if needs a condition"}},
    {"or-groups",
     Dialect::txt,
     "if ((f1 || (f2))) {}\nif ((f1 && f2)) {}\nif ((f1) || f2) {}\n",
     {"room.txt:1:12: error: an or-group cannot hold another group",
      "room.txt:2:9: error: '&&' inside an or-group",
      "room.txt:3:15: error: an or-group cannot hold another group"}},
    {"directives",
     Dialect::txt,
     "#define x\n#message 2 nothing\n#pragma\n#include x\n",
     {"room.txt:1:1: error: #define needs a name and a value on its line",
      "room.txt:2:12: error: 'nothing' names no text",
      "room.txt:3:1: error: unknown directive '#pragma'",
      "room.txt:4:1: error: #include needs a file name in quotes"}},
    {"unterminated comment",
     Dialect::txt,
     "v1 = 1;\n/* open\n",
     {"room.txt:2:1: error: unterminated comment"}},
    {"said",
     Dialect::txt,
     "if (said(70000)) {}\nif (said(v1)) {}\n",
     {"room.txt:1:10: error: the word group '70000' is over 65535",
      "room.txt:2:10: error: said takes words in quotes or word group numbers"}},
    {"arithmetic",
     Dialect::txt,
     "v1 = v2 + 1;\nv1 += \"a\";\n*v1 = \"a\";\nv1 = \"a\";\nv1 ? 2;\nv1\n",
     {"room.txt:1:6: error: only the variable assigned to may stand left of '+'",
      "room.txt:2:7: error: expected a number or a variable (vN)",
      "room.txt:3:7: error: expected a number or a variable (vN)",
      "room.txt:4:6: error: expected a number or a variable (vN)",
      "room.txt:5:4: error: unexpected character '?'",
      "room.txt:6:1: error: expected a statement before the end of the file"}},
    {"statements",
     Dialect::txt,
     "else v1 = 1;\ngoto(3);\nf1 = 1;\nv1 = ;\n",
     {"room.txt:1:1: error: else without if", "room.txt:2:6: error: goto needs a label",
      "room.txt:3:1: error: expected a variable (vN)",
      "room.txt:4:6: error: expected a value before ';'"}},
    {"code longer than a logic holds",
     Dialect::txt,
     repeated("v1 = 1;\n", 21900),
     {"room.txt:21900:7: error: the code is longer than 65533 bytes"}},
    {"blocks nested too deep",
     Dialect::txt,
     nested_blocks(257),
     {"room.txt:257:9: error: blocks nested more than 256 deep"}},
    {"said with too many words",
     Dialect::txt,
     "if (said(" + repeated("1,", 255) + "1)) {}\n",
     {"room.txt:1:5: error: said takes at most 255 words"}},
    {"neither an assignment nor a command",
     Dialect::txt,
     "v1 < 2;\n",
     {"room.txt:1:4: error: expected '=' or a command before '<'"}},
    {"too many #include lines", Dialect::txt, repeated("#include \"none.txt\"\n", 257),
     include_errors()},
    {"too many files #included",
     Dialect::txt,
     repeated("#include \"a.txt\"\n", 255),
     {"room.txt:255:1: error: more than 254 files #included"},
     {{"a.txt", ""}}},
    {"a define whose value names nothing",
     Dialect::txt,
     "#define a b\nv1 = a;\n",
     {"room.txt:2:6: error: unknown name 'a'", "room.txt:1:11: note: 'a' is defined here"}},
    {"txt: '[' within a line is no comment",
     Dialect::txt,
     "v1 = 1; [ no\n",
     {"room.txt:1:9: error: unexpected character '['"}},
    {"an unknown name in txt",
     Dialect::txt,
     "v1 = nothing;\n",
     {"room.txt:1:6: error: unknown name 'nothing'"}},
};

class CompileErrors : public testing::TestWithParam<ErrorCase> {};

// Checks three things that must agree: whether the compile succeeded, whether a logic came out,
// and the exact list of diagnostics.
TEST_P(CompileErrors, NamesEachPlaceInSourceOrder) {
    const ErrorCase& c = GetParam();
    agilogic::LogicGame game = agilogic_test::test_game();
    // An empty game has no items and no words. The folder is still set, because the errors
    // expected in that row name it as the place where the files are missing.
    if (c.without_game_files) {
        game = {};
        game.folder = "/games/x";
    }
    // The name passed here is the prefix of the places in the diagnostics, so it must match the
    // room.txt or room.lgc written in the rows.
    const agilogic::CompileResult result =
        agilogic::compile_logic(c.dialect == Dialect::txt ? "room.txt" : "room.lgc", c.source,
                                c.dialect, game, agilogic_test::files_in_memory(c.includes));
    // Looks for the marker with its colons, as it stands between place and text in a diagnostic.
    // Lines marked as a warning or a note do not count, so a row needs no separate field to say
    // whether it should compile.
    const bool errors = std::any_of(c.errors.begin(), c.errors.end(), [](const std::string& line) {
        return line.find(": error: ") != std::string::npos;
    });
    EXPECT_EQ(result.ok, !errors);
    // A logic must be there when only warnings are given, and must be empty as soon as there is
    // one error, so that a caller cannot pick up code from a failed compile.
    EXPECT_EQ(result.logic.empty(), errors);
    // The lists are compared whole: a diagnostic that is missing, extra, or out of order fails the
    // row just as a wrong text does.
    EXPECT_EQ(result.diagnostics, c.errors);
}

INSTANTIATE_TEST_SUITE_P(Sources, CompileErrors, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             // Turns the row's sentence into a name the test framework accepts.
                             // Rows must still differ after that, since two tests of one suite
                             // cannot have the same name.
                             return agilogic_test::test_name(info.param.name);
                         });

}  // namespace
