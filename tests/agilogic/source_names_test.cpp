// The names a decompiled source writes: only where a name reads back as the same value there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agilogic/compile.h"
#include "agilogic/decompile.h"
#include "agilogic/decompile_names.h"
#include "tests/agilogic/compile_support.h"

namespace {

using agidata::ResourceKind;
using agilogic::Dialect;
using agilogic::NameKind;

// One lookup: `file` and `resources` are what the case adds to the shared test game, and `kind`
// with `value` is the operand whose name is asked for.
struct NameCase {
    const char* name;
    Dialect dialect;
    std::string file;  // the --names file
    std::vector<agilogic::ResourceName> resources;
    NameKind kind;
    // The operand's number without its letter: 1 with NameKind::object stands for o1.
    unsigned value;
    std::string expected;  // empty: the number is written
};

// A candidate name is dropped when its text would read back as something else or when it has a
// rival. With door defined as o1 and then as o2, door reads as o1, so o2 stays a number; with open
// and shut both f1, neither is picked. The kind counts too: a #define of plain 2 gives sound 2 no
// name.
const NameCase kNameCases[] = {
    {"a name of its own", Dialect::txt, "#define door o1\n", {}, NameKind::object, 1, "door"},
    {"shadowed by its first definition",
     Dialect::txt,
     "#define door o1\n#define door o2\n",
     {},
     NameKind::object,
     2,
     ""},
    {"shadowed in another letter case",
     Dialect::txt,
     "#define door o1\n#define DOOR o3\n",
     {},
     NameKind::object,
     3,
     ""},
    {"a command's name", Dialect::txt, "#define print v5\n", {}, NameKind::variable, 5, ""},
    {"a keyword", Dialect::txt, "#define goto v6\n", {}, NameKind::variable, 6, ""},
    {"a label's name", Dialect::txt, "#define Label1 v7\n", {}, NameKind::variable, 7, ""},
    {"a letter and a number", Dialect::txt, "#define v9 v8\n", {}, NameKind::variable, 8, ""},
    {"not one token", Dialect::txt, "#define my-name v10\n", {}, NameKind::variable, 10, ""},
    {"two names of one value",
     Dialect::txt,
     "#define open f1\n#define shut f1\n",
     {},
     NameKind::flag,
     1,
     ""},
    {"a name for a name", Dialect::txt, "#define a f2\n#define b a\n", {}, NameKind::flag, 2, ""},
    {"a name for a name alone",
     Dialect::txt,
     "#define b a\n#define a.x f3\n",
     {},
     NameKind::flag,
     3,
     "a.x"},
    {"lgc: a reserved name", Dialect::lgc, "", {}, NameKind::variable, 0, "currentRoom"},
    {"lgc: a game name first",
     Dialect::lgc,
     "#define currentRoom v98\n",
     {},
     NameKind::variable,
     98,
     ""},
    {"lgc: globals.txt shadowed by a reserved name",
     Dialect::lgc,
     "",
     {},
     NameKind::variable,
     99,
     ""},
    {"lgc: two reserved names of one value", Dialect::lgc, "", {}, NameKind::variable, 17, ""},
    {"lgc: globals.txt", Dialect::lgc, "", {}, NameKind::variable, 40, "egoX"},
    {"txt: not the game's names", Dialect::txt, "", {}, NameKind::variable, 0, ""},
    {"lgc: a sound by its .wag ID",
     Dialect::lgc,
     "",
     {{"m.ocanada", "2", ResourceKind::Sound}},
     NameKind::sound,
     2,
     "m.ocanada"},
    {"lgc: a resource ID in two kinds of section",
     Dialect::lgc,
     "",
     {{"both", "5", ResourceKind::Logic}, {"both", "5", ResourceKind::View}},
     NameKind::view,
     5,
     ""},
    {"a number of no kind names no resource",
     Dialect::txt,
     "#define m.ocanada 2\n",
     {},
     NameKind::sound,
     2,
     ""},
};

class SourceNames : public testing::TestWithParam<NameCase> {};

TEST_P(SourceNames, OnlyANameThatReadsBackAsTheValue) {
    const NameCase& c = GetParam();
    agilogic::LogicGame game = agilogic_test::test_game();
    // Replaces the game's resource IDs, so a case sees only its own; the globals still come from
    // the test game, which is how v40 gets egoX with an empty `file`.
    game.resource_names = c.resources;
    // Game names are allowed in every case, so the txt row for v0 shows that the dialect alone
    // keeps them out.
    const agilogic::SourceNames names = agilogic::make_source_names(
        game, c.dialect, true, {{"names.txt", agilogic::read_defines(c.file)}});
    EXPECT_EQ(agilogic::name_of(names, c.kind, c.value), c.expected);
}

// gtest takes only letters, digits and underscores in a parameterized test's name, and the case
// names hold spaces and colons, so each goes through test_name. The results must also differ from
// one another.
INSTANTIATE_TEST_SUITE_P(Names, SourceNames, testing::ValuesIn(kNameCases),
                         [](const testing::TestParamInfo<NameCase>& info) {
                             return agilogic_test::test_name(info.param.name);
                         });

// Follows names through whole statements: as arguments, in a comparison, as an assignment's target
// and as resource numbers. The source must match exactly and then compile back to the same bytes.
TEST(SourceNamesPrinted, ArgumentsComparisonsAndResourcesByName) {
    agilogic::LogicGame game = agilogic_test::test_game();
    game.resource_names = {{"m.ocanada", "2", ResourceKind::Sound}};
    const std::string file = "[ for both dialects\n#define door o1\n#define work v30\n";
    // set.loop.v(o1, v30); if (v2 == 2) { load.sound(2); sound(2, f5); } v30 = 1; return
    const agilogic_test::Bytes logic = agilogic_test::logic_bytes(
        {0x2C, 1, 30, 0xff, 0x01, 2, 2, 0xff, 5, 0, 0x62, 2, 0x63, 2, 5, 0x03, 30, 1, 0x00}, {});
    const struct {
        Dialect dialect;
        // Matters only in lgc, where it turns v2, f5 and sound 2 into edgeEgoHit, newRoom and
        // m.ocanada. The txt case sets it and still expects the numbers, while door and work come
        // from the names file in all three cases.
        bool game_names;
        const char* source;
    } cases[] = {
        {Dialect::lgc, true,
         "#include \"names.txt\"\n\nset.loop.v(door,work);\nif (edgeEgoHit == 2) {\n  "
         "load.sound(m.ocanada);\n  sound(m.ocanada,newRoom);\n}\nwork = 1;\nreturn();\n"},
        {Dialect::lgc, false,
         "#include \"names.txt\"\n\nset.loop.v(door,work);\nif (v2 == 2) {\n  load.sound(2);\n  "
         "sound(2,f5);\n}\nwork = 1;\nreturn();\n"},
        {Dialect::txt, true,
         "#include \"names.txt\"\n\nset.loop.v(door,work);\nif (v2 == 2) {\n  load.sound(2);\n  "
         "sound(2,f5);\n}\nwork = 1;\nreturn();\n"},
    };
    for (const auto& c : cases) {
        const agilogic::SourceNames names = agilogic::make_source_names(
            game, c.dialect, c.game_names, {{"names.txt", agilogic::read_defines(file)}});
        const agilogic::DecompileResult result =
            agilogic::decompile_logic(logic, c.dialect, game, &names);
        // Stops the test here, since the checks below need a source to compare and compile.
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(result.source, c.source);
        // The source opens with an #include of names.txt, so the compiler gets the same text from
        // memory; without it door and work would have no definition. The dialect is passed as an
        // argument, so the path stays logic.txt for lgc too.
        const agilogic::CompileResult compiled =
            agilogic::compile_logic("logic.txt", result.source, c.dialect, game,
                                    agilogic_test::files_in_memory({{"names.txt", file}}));
        EXPECT_EQ(compiled.diagnostics, std::vector<std::string>{});
        // Equal bytes show that each name went back to its number, such as work to 30 and
        // m.ocanada to 2.
        EXPECT_EQ(compiled.logic, logic);
    }
}

}  // namespace
