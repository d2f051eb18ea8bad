// Faulty sources and the messages they must give, each naming the place as FILE:LINE:COLUMN,
// all of them in source order; no logic is made.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "agilogic/compile.h"
#include "tests/agilogic/compile_support.h"

namespace {

using agilogic::Dialect;

struct ErrorCase {
    const char* name;
    Dialect dialect;
    std::string source;
    std::vector<std::string> errors;
    std::map<std::string, std::string> includes = {};
};

std::string many_messages(int count) {
    std::string source;
    for (int i = 1; i <= count; ++i) source += "print(\"text " + std::to_string(i) + "\");\n";
    return source;
}

std::string long_block() {
    std::string source = "if (f1) {\n";
    for (int i = 0; i < 11000; ++i) source += "v1 = 1;\n";
    return source + "}\n";
}

const ErrorCase kErrorCases[] = {
    {"unknown command", Dialect::txt, "foo(1);\n", {"room.txt:1:1: unknown command 'foo'"}},
    {"a test as an action",
     Dialect::txt,
     "\nisset(f1);\n",
     {"room.txt:2:1: isset is a test: it belongs in an if's condition"}},
    {"wrong number of arguments",
     Dialect::txt,
     "v1 = 1;\nprint();\n",
     {"room.txt:2:1: print takes 1 argument, not 0"}},
    {"wrong kind of argument",
     Dialect::txt,
     "set(v1);\nprint(v1);\n",
     {"room.txt:1:5: argument 1 of set must be a flag (fN)",
      "room.txt:2:7: argument 1 of print must be a message (mN or a text)"}},
    {"said word not in WORDS.TOK",
     Dialect::txt,
     "if (said(\"xyzzy\")) {}\n",
     {"room.txt:1:10: no word \"xyzzy\" in WORDS.TOK"}},
    {"item not in OBJECT",
     Dialect::txt,
     "get(\"banana\");\n",
     {"room.txt:1:5: no item \"banana\" in OBJECT"}},
    {"numbers and variables over 255",
     Dialect::txt,
     "v1 = 256;\nv256 = 1;\n",
     {"room.txt:1:6: the number 256 is over 255", "room.txt:2:1: the number 256 is over 255"}},
    {"unterminated string",
     Dialect::txt,
     "v1 = 1;\nprint(\"abc);\nv2 = 2;\n",
     {
         "room.txt:2:7: unterminated string",
     }},
    {"unbalanced parentheses",
     Dialect::txt,
     "print(\"a\";\n",
     {"room.txt:1:10: unbalanced parentheses: expected ')' before ';'"}},
    {"unclosed brace",
     Dialect::txt,
     "if (f1) {\nprint(\"a\");\n",
     {"room.txt:1:9: unbalanced braces: this '{' is not closed"}},
    {"stray closing brace",
     Dialect::txt,
     "v1 = 1;\n}\n",
     {"room.txt:2:1: unbalanced braces: '}' without '{'"}},
    {"undefined label",
     Dialect::txt,
     "goto(Nowhere);\n",
     {"room.txt:1:6: the label 'Nowhere' is not defined"}},
    {"label defined twice",
     Dialect::txt,
     "A:\nv1 = 1;\nA:\n",
     {"room.txt:3:1: the label 'A' is defined twice"}},
    {"message declared twice with different texts",
     Dialect::txt,
     "#message 1 \"a\"\n#message 1 \"a\"\n#message 1 \"b\"\n",
     {"room.txt:3:1: message 1 is declared again with another text"}},
    {"message without a number",
     Dialect::txt,
     "#message \"a\"\n",
     {"room.txt:1:1: #message needs a number and a text"}},
    {"message number out of range",
     Dialect::txt,
     "#message 256 \"a\"\n",
     {"room.txt:1:10: message numbers run from 1 to 255"}},
    {"more than 255 messages",
     Dialect::txt,
     many_messages(256),
     {"room.txt:256:7: more than 255 messages"}},
    {"include not found",
     Dialect::txt,
     "#include \"missing.txt\"\n",
     {"room.txt:1:1: #include \"missing.txt\" not found"}},
    {"include of itself",
     Dialect::txt,
     "v1 = 1;\n#include \"room.txt\"\n",
     {"room.txt:2:1: #include \"room.txt\" includes itself"},
     {{"room.txt", "v1 = 1;\n#include \"room.txt\"\n"}}},
    {"include cycle through another file",
     Dialect::txt,
     "#include \"a.txt\"\n",
     {"a.txt:2:1: #include \"room.txt\" includes itself"},
     {{"a.txt", "v1 = 1;\n#include \"room.txt\"\n"}, {"room.txt", "#include \"a.txt\"\n"}}},
    {"errors in source order through an include",
     Dialect::txt,
     "foo();\n#include \"b.txt\"\nv1 = 300;\n",
     {"room.txt:1:1: unknown command 'foo'", "b.txt:1:1: unknown command 'bar'",
      "room.txt:3:6: the number 300 is over 255"},
     {{"b.txt", "bar();\n"}}},
    {"jump out of range",
     Dialect::txt,
     long_block(),
     {"room.txt:1:1: the jump of 33000 bytes does not fit in 16 bits"}},
    {"&& and || mixed",
     Dialect::txt,
     "if (f1 && f2 || f3) {}\n",
     {"room.txt:1:14: '&&' and '||' mixed: put the or-group in parentheses"}},
    {"lgc: word numbers from 1",
     Dialect::lgc,
     "word.to.string(s1, w0);\n",
     {"room.lgc:1:20: word numbers count from w1"}},
    {"lgc: lines ended by CR alone",
     Dialect::lgc,
     "v1 = 1;\r[ note\rfoo();\r",
     {"room.lgc:3:1: unknown command 'foo'"}},
    {"lgc: unknown name",
     Dialect::lgc,
     "v1 = nothing;\n",
     {"room.lgc:1:6: unknown name 'nothing'"}},
};

class CompileErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CompileErrors, NamesEachPlaceInSourceOrder) {
    const ErrorCase& c = GetParam();
    const agilogic::CompileResult result = agilogic::compile_logic(
        c.dialect == Dialect::txt ? "room.txt" : "room.lgc", c.source, c.dialect,
        agilogic_test::test_game(), agilogic_test::files_in_memory(c.includes));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.logic.empty());
    EXPECT_EQ(result.errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(Sources, CompileErrors, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) {
                             return agilogic_test::test_name(info.param.name);
                         });

}  // namespace
