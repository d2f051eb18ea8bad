#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "agidata/logic_commands.h"
#include "agidata/logic_messages.h"
#include "agidata/whole_file.h"
#include "agilogic/compile.h"
#include "agilogic/decompile.h"
#include "agilogic/decompile_names.h"
#include "tests/support/logic_builder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using agilogic::Dialect;

agilogic::LogicGame sample_game() {
    agilogic::LogicGame game;
    game.items = {"?", "Car Key", "lamp", "CAR KEY", "", "?"};
    game.has_objects = true;
    game.words = {{"anyword", 1}, {"look", 20},    {"door", 21}, {"doors", 21},
                  {"open", 22},   {"pick up", 23}, {"rol", 9999}};
    game.has_words = true;
    return game;
}

// The logic that compiling the decompiled source gives, and the source, in `dialect`.
struct RoundTrip {
    bool decompiled = false;
    std::string source;
    std::string error;
    Bytes compiled;
};

// With `names_file`, the source names what it can by the #defines of that text (included as
// "names.txt") and, in `.lgc`, by the game's names.
RoundTrip round_trip(const Bytes& logic, Dialect dialect, const agilogic::LogicGame& game,
                     const std::optional<std::string>& names_file = std::nullopt) {
    RoundTrip trip;
    std::optional<agilogic::SourceNames> names;
    if (names_file) {
        names = agilogic::make_source_names(game, dialect, true,
                                            {{"names.txt", agilogic::read_defines(*names_file)}});
    }
    const agilogic::DecompileResult result =
        agilogic::decompile_logic(logic, dialect, game, names ? &*names : nullptr);
    trip.decompiled = result.ok;
    trip.source = result.source;
    trip.error = result.error;
    if (!result.ok) return trip;
    const agilogic::CompileResult compiled = agilogic::compile_logic(
        dialect == Dialect::lgc ? "logic.lgc" : "logic.txt", result.source, dialect, game,
        [&](const std::string& path) -> std::optional<std::string> {
            if (names_file && path == "names.txt") return *names_file;
            return std::nullopt;
        });
    for (const std::string& error : compiled.diagnostics) trip.error += error + "\n";
    trip.compiled = compiled.logic;
    return trip;
}

void expect_round_trip(const Bytes& logic, const agilogic::LogicGame& game, const char* what,
                       const std::optional<std::string>& names_file = std::nullopt) {
    // Plain messages (AGI v3) come back encrypted, as compiling writes them.
    Bytes expected = logic;
    if (agidata::detect_message_form(logic) == agidata::MessageForm::Plain) {
        agidata::toggle_message_encryption(expected);
    }
    for (const Dialect dialect : {Dialect::txt, Dialect::lgc}) {
        const RoundTrip trip = round_trip(logic, dialect, game, names_file);
        ASSERT_TRUE(trip.decompiled) << what << ": " << trip.error;
        if (names_file) {
            EXPECT_TRUE(trip.source.starts_with("#include \"names.txt\"\n"));
        }
        EXPECT_EQ(trip.compiled, expected)
            << what << (dialect == Dialect::lgc ? " (lgc)" : " (txt)") << "\n"
            << trip.error << trip.source;
    }
}

// A condition's bytes and a then-block, with an else-block when `otherwise` is given, laid out
// as an if is compiled: FF tests FF, the then-length (+3 with an else), then, FE, else-length.
Bytes if_block(const Bytes& tests, const Bytes& then, const std::optional<Bytes>& otherwise = {}) {
    Bytes out{0xff};
    out.insert(out.end(), tests.begin(), tests.end());
    out.push_back(0xff);
    const std::size_t length = then.size() + (otherwise ? 3 : 0);
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.insert(out.end(), then.begin(), then.end());
    if (otherwise) {
        out.push_back(0xfe);
        out.push_back(static_cast<std::uint8_t>(otherwise->size()));
        out.push_back(static_cast<std::uint8_t>(otherwise->size() >> 8));
        out.insert(out.end(), otherwise->begin(), otherwise->end());
    }
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes logic_of(const Bytes& code, const std::vector<std::optional<std::string>>& messages,
               bool encrypted = true) {
    return testsupport::logic_bytes({code, messages, encrypted, {}});
}

const std::vector<std::optional<std::string>> kMessages = {
    "Hello.", std::nullopt, "", "Hello.", "Caf\x82 \"quoted\" \\ back\nslash", "\xc9\xcd\xbb  two",
};

// A names file with a name for every value of every lettered kind ("nv12" for v12), some of
// them shadowed by a second definition; and a game whose .wag names every logic, view and sound.
std::string every_name() {
    std::string text = "[ names of both dialects' comments\n// every value\n";
    for (const char letter : {'v', 'f', 'o', 's', 'i', 'c'}) {
        for (int n = 0; n < 256; ++n) {
            const std::string value = letter + std::to_string(n);
            text += "#define n" + value + " " + value + "\n";
        }
    }
    return text + "#define nv1 v2\n#define alias nf9\n";
}

agilogic::LogicGame named_game() {
    agilogic::LogicGame game = sample_game();
    game.globals = {{"egoX", "v40"}, {"doorOpen", "f60"}};
    for (int n = 0; n < 256; ++n) {
        const std::string number = std::to_string(n);
        game.resource_names.push_back({"rm" + number, number, agidata::ResourceKind::Logic});
        game.resource_names.push_back({"view" + number, number, agidata::ResourceKind::View});
        game.resource_names.push_back({"snd" + number, number, agidata::ResourceKind::Sound});
    }
    return game;
}

// Every logic of the sample games, with numbers and with names.
TEST(RoundTrip, SampleGamesInBothDialectsWithAndWithoutNames) {
    for (const char* game : {"v2", "v3"}) {
        const std::filesystem::path folder =
            std::filesystem::path(EXAMPLES_DIR) / game / "expected" / "lgc";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const agidata::LoadedFile loaded = agidata::load_whole_file(entry.path().string());
            ASSERT_EQ(loaded.status, agidata::LoadStatus::Ok);
            expect_round_trip(loaded.bytes, {}, entry.path().string().c_str());
            expect_round_trip(loaded.bytes, named_game(), entry.path().string().c_str(),
                              every_name());
        }
    }
}

TEST(RoundTrip, EveryActionWithItsArguments) {
    Bytes code;
    for (const agidata::LogicCommand& action : agidata::logic_actions()) {
        code.push_back(action.opcode);
        for (std::size_t a = 0; a < action.argument_count; ++a) {
            const bool message = action.kinds[a] == agidata::ArgumentKind::message;
            // Messages 1 to 6 (2 absent, 4 a copy of 1); items 0 to 5 by name, by number and
            // out of OBJECT; every other argument spread over 0-255.
            code.push_back(message ? 1 + (action.opcode + a) % 6
                           : action.kinds[a] == agidata::ArgumentKind::item
                               ? (action.opcode + a) % 7
                               : (action.opcode * 37 + a * 101) & 0xff);
        }
    }
    code.push_back(0x00);
    expect_round_trip(logic_of(code, kMessages), sample_game(), "every action");
    expect_round_trip(logic_of(code, kMessages), named_game(), "every action, named", every_name());
    expect_round_trip(logic_of(code, kMessages), {}, "every action, no OBJECT or WORDS.TOK");
}

TEST(RoundTrip, EveryTestNegatedOrNotAndInOrGroups) {
    Bytes code;
    for (const agidata::LogicCommand& test : agidata::logic_tests()) {
        if (test.opcode == 0) continue;
        Bytes one;
        one.push_back(test.opcode);
        if (test.variable_length) {
            // Words by name, the placeholders, a group without a word (77).
            one = {0x0e, 6, 20, 0, 23, 0, 1, 0, 77, 0, 0x0f, 0x27, 21, 0};
        } else {
            for (std::size_t a = 0; a < test.argument_count; ++a) {
                one.push_back(test.kinds[a] == agidata::ArgumentKind::item
                                  ? (test.opcode + a) % 7
                                  : (test.opcode * 53 + a * 29) & 0xff);
            }
        }
        Bytes negated{0xfd};
        negated.insert(negated.end(), one.begin(), one.end());
        const Bytes group = join({{0xfc}, one, negated, {0xfc}});
        const Bytes single = join({{0xfc}, negated, {0xfc}});
        code = join({code, if_block(one, {0x0c, 1}), if_block(negated, {}),
                     if_block(join({one, group, single, negated}), {0x00})});
    }
    code.push_back(0x00);
    expect_round_trip(logic_of(code, {}), sample_game(), "every test");
    expect_round_trip(logic_of(code, {}), named_game(), "every test, named", every_name());
    expect_round_trip(logic_of(code, {}), {}, "every test, no WORDS.TOK");
}

TEST(RoundTrip, BlocksElseChainsGotosAndEmptyBlocks) {
    const Bytes t1{0x07, 5};      // isset(f5)
    const Bytes t2{0x01, 3, 4};   // v3 == 4
    const Bytes act{0x0c, 9};     // set(f9)
    const Bytes print1{0x65, 1};  // print("Hello.")
    const Bytes print4{0x65, 4};  // print(m4): the same text as message 1
    const Bytes ret{0x00};
    // if/else nested in both branches, an else chain, an empty then and an empty else.
    const Bytes nested =
        if_block(t1, join({act, if_block(t2, print1, print4)}), if_block(t2, act, Bytes{}));
    const Bytes chain = if_block(t1, print1, if_block(t2, act, if_block({0x07, 6}, {}, print4)));
    const Bytes empty_if = if_block(t2, {});
    // A then-block whose last instruction is an inner if ending in a goto: that goto is not an
    // else. The goto goes back to the start of the logic.
    Bytes inner_goto = if_block(t1, if_block(t2, {0xfe, 0, 0}));
    const std::size_t before = nested.size() + chain.size() + empty_if.size();
    const std::size_t goto_end = before + inner_goto.size();
    const auto back = static_cast<std::uint16_t>(-static_cast<int>(goto_end));
    inner_goto[inner_goto.size() - 2] = static_cast<std::uint8_t>(back);
    inner_goto[inner_goto.size() - 1] = static_cast<std::uint8_t>(back >> 8);
    // A forward goto to the code's end, and one to an else's own jump.
    const Bytes forward{0xfe, 1, 0};
    Bytes to_else_jump = if_block(t1, join({{0xfe, 0, 0}, act}), print1);
    to_else_jump[6] = 2;  // goto over set(f9) onto the FE that starts the else
    const Bytes code = join({nested, chain, empty_if, inner_goto, to_else_jump, forward, ret});
    expect_round_trip(logic_of(code, kMessages), sample_game(), "blocks");
    expect_round_trip(logic_of(code, kMessages, false), sample_game(), "blocks, plain messages");
    // Absent messages named by mN above the last present one keep the count.
    expect_round_trip(logic_of({0x65, 3, 0x66, 9, 0x00}, {"a", std::nullopt, std::nullopt}), {},
                      "absent last message");
    expect_round_trip(logic_of({0x00}, {}), {}, "no messages");
    // Absent messages that nothing names past the last present one, and a section of absent
    // messages only: the count comes back through `#message N` without a text.
    expect_round_trip(logic_of({0x65, 1, 0x00}, {"a", std::nullopt, std::nullopt}), {},
                      "absent messages named by nothing");
    expect_round_trip(logic_of({0x00}, {std::nullopt, std::nullopt}), {}, "only absent messages");
}

TEST(RoundTrip, RefusedWithOffsetAndReason) {
    const std::vector<std::optional<std::string>> one = {"a"};
    const struct {
        const char* what;
        Bytes logic;
        std::size_t offset;
        const char* reason;
    } cases[] = {
        {"jump into an instruction", logic_of({0xfe, 1, 0, 0x0c, 1, 0x00}, {}), 2,
         "a jump leads into the middle of an instruction (offset 6)"},
        {"jump before the code", logic_of({0xfe, 0xf0, 0xff}, {}), 2,
         "a jump leads outside the code"},
        {"unknown action", logic_of({0x00, 0xb7}, {}), 3, "unknown action 0xB7"},
        {"unknown test", logic_of({0xff, 0x14, 0xff, 0, 0}, {}), 3, "unknown test 0x14"},
        {"cut instruction", logic_of({0x03, 1}, {}), 2,
         "an instruction runs past the end of the code"},
        {"if past its block",
         logic_of(join({if_block({0x07, 1}, {0xff, 0x07, 2, 0xff, 1, 0}), {0x00}}), {}), 8,
         "an if whose false target lies outside its block (offset 15)"},
        {"if backwards", logic_of({0x00, 0xff, 0x07, 1, 0xff, 0xf9, 0xff}, {}), 3,
         "an if whose false target lies outside its block (offset 2)"},
        {"bytes past the messages", testsupport::logic_bytes({{0x00}, one, true, {1, 2}}), 10,
         "2 bytes past the message section, which no source holds"},
        {"message beyond the count", logic_of({0x65, 2, 0x00}, one), 5,
         "the message count 1 is not the highest message present or named (2)"},
        {"damaged message section", Bytes{1, 0, 0, 1, 9, 0}, 3,
         "damaged message section: its message pointers run past the end of the logic"},
        {"message with CR", logic_of({0x00}, {"a\rb"}), 3,
         "message 1 holds a CR byte (0x0D), which no string literal holds"},
        {"condition without tests", logic_of({0xff, 0xff, 0, 0, 0x00}, {}), 2,
         "a condition without tests"},
        {"two nots", logic_of({0xff, 0xfd, 0xfd, 0x07, 1, 0xff, 0, 0}, {}), 4,
         "two nots before one test"},
        {"empty or-group", logic_of({0xff, 0xfc, 0xfc, 0xff, 0, 0}, {}), 3,
         "an or-group without tests"},
        {"or-group not closed", logic_of({0xff, 0xfc, 0x07, 1, 0xff, 0, 0}, {}), 3,
         "an or-group that is never closed"},
    };
    for (const auto& c : cases) {
        const agilogic::DecompileResult result =
            agilogic::decompile_logic(c.logic, Dialect::txt, {});
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.error_offset, c.offset) << c.what;
        EXPECT_EQ(result.error, c.reason) << c.what;
        EXPECT_EQ(result.source, "") << c.what;
    }
}

TEST(Decompile, PrintsStatementsBlocksAndNames) {
    const Bytes code = join({if_block({0xfc, 0x01, 1, 0, 0x0e, 1, 21, 0, 0xfc, 0xfd, 0x09, 1},
                                      {0x03, 2, 7, 0x0a, 2, 3, 0x74, 1, 0}, Bytes{0x65, 1}),
                             {0xfe, 0xdf, 0xff, 0x00}});
    const Bytes logic = logic_of(code, {"Hi \"you\"\n"});
    EXPECT_EQ(agilogic::decompile_logic(logic, Dialect::txt, sample_game()).source,
              "Label1:\n"
              "if ((v1 == 0 || said(\"door\")) && !has(\"Car Key\")) {\n"
              "  v2 = 7;\n"
              "  v2 = *v3;\n"
              "  word.to.string(s1,w0);\n"
              "} else {\n"
              "  print(\"Hi \\\"you\\\"\\n\");\n"
              "}\n"
              "goto(Label1);\n"
              "return();\n"
              "\n"
              "#message 1 \"Hi \\\"you\\\"\\n\"\n");
    EXPECT_EQ(agilogic::decompile_logic(logic, Dialect::lgc, sample_game()).source,
              ":Label1\n"
              "if ((v1 == 0 || said(\"door\")) && !has(\"Car Key\")) {\n"
              "  v2 = 7;\n"
              "  v2 = *v3;\n"
              "  word.to.string(s1,w1);\n"
              "} else {\n"
              "  print(\"Hi \\\"you\\\"\\n\");\n"
              "}\n"
              "goto(Label1);\n"
              "return();\n"
              "\n"
              "#message 1 \"Hi \\\"you\\\"\\n\"\n");
}

// A said group is written as its first word whose text belongs to no earlier group and can be
// a string literal; a group with none as its number. The source compiles back to those groups.
TEST(Decompile, SaidWordsThatStandForTheirGroup) {
    agilogic::LogicGame game;
    game.words = {{"key", 5}, {"KEY", 6}, {"lock", 6}, {"a\rb", 7}};
    game.has_words = true;
    const Bytes logic = logic_of(join({if_block({0x0e, 3, 5, 0, 6, 0, 7, 0}, {}), {0x00}}), {});
    const agilogic::DecompileResult result = agilogic::decompile_logic(logic, Dialect::txt, game);
    EXPECT_EQ(result.source, "if (said(\"key\",\"lock\",7)) {\n}\nreturn();\n");
    expect_round_trip(logic, game, "said words");
}

}  // namespace
