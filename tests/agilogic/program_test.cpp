#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "agidata/logic_messages.h"
#include "agilogic/messages.h"
#include "agilogic/run.h"
#include "agitools/version.h"
#include "extractor/run.h"
#include "platform/documentation.h"
#include "platform/files.h"
#include "tests/support/files.h"
#include "tests/support/logic_builder.h"
#include "tests/support/work_dir.h"
#include "volbuild/run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// What one run left: the exit status and the two streams apart, since sources and help go to
// standard output while messages and the closing count go to standard error.
struct Outcome {
    int status = 0;
    std::string output;
    std::string errors;
};

// Both captures start before the call and are ended after it, whatever the status is; GoogleTest
// allows one capture of a stream at a time, so a second run needs the first one ended.
Outcome run_agilogic(const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = agilogic::run_agilogic(args);
    std::string output = testing::internal::GetCapturedStdout();
    return {status, output, testing::internal::GetCapturedStderr()};
}

std::string text_of(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Byte for byte in both directions, with no change of line ends, so binary output caught as a
// string can be compared with a logic.
Bytes bytes_of(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The extracted tree of the AGI v2 sample game in the current directory.
void write_sample_tree() {
    // Works on a copy, so the tests can delete and rewrite lgc without touching the example
    // folder.
    for (const auto& [name, bytes] :
         testsupport::read_tree(fs::path(EXAMPLES_DIR) / "v2" / "expected")) {
        testsupport::write_file(name, bytes);
    }
}

TEST(Program, HelpVersionAndARoundTripThroughTheBinary) {
    testsupport::WorkDir dir;
    const testsupport::ProgramRun help = testsupport::run_program(AGILOGIC_PATH, {"--help"});
    EXPECT_EQ(help.status, 0);
    // The text comes from another process, so the expected string is given the system's line ends
    // first; the tests that call run_agilogic directly compare with plain \n.
    EXPECT_EQ(help.output,
              testsupport::with_system_line_ends(std::string(agilogic::text::kUsage) +
                                                 platform::documentation_line("agilogic")));
    const testsupport::ProgramRun version = testsupport::run_program(AGILOGIC_PATH, {"--version"});
    EXPECT_EQ(version.output, testsupport::with_system_line_ends(
                                  "agilogic " + std::string(agitools::version) + "\n"));

    write_sample_tree();
    const auto game = testsupport::read_tree("lgc");
    for (const char* dialect : {"txt", "lgc"}) {
        const testsupport::ProgramRun decompiled =
            testsupport::run_program(AGILOGIC_PATH, {"decompile", "--dialect", dialect});
        EXPECT_EQ(decompiled.status, 0) << decompiled.errors;
        EXPECT_EQ(decompiled.errors,
                  testsupport::with_system_line_ends("3 logics decompiled to src.\n"));
        EXPECT_TRUE(fs::exists(std::string("src/logic.1.") + dialect));
        // With the old logics gone, the comparison below sees only what compile wrote.
        fs::remove_all("lgc");
        const testsupport::ProgramRun compiled =
            testsupport::run_program(AGILOGIC_PATH, {"compile"});
        EXPECT_EQ(compiled.status, 0) << compiled.errors;
        EXPECT_EQ(testsupport::read_tree("lgc"), game) << dialect;
        // Otherwise the next round would leave logic.1.txt and logic.1.lgc side by side, two
        // sources for one logic.
        fs::remove_all("src");
    }
}

TEST(Options, WrongCommandLinesShowTheUsageAndDoNothing) {
    testsupport::WorkDir dir;
    // Each message is followed by the whole usage text, compared exactly. An empty command line
    // gives the usage alone. "decomp" is near enough to a command for a suggestion, "disassemble"
    // is not, and "compile -o RM.1" without a source is refused with the same words as with two.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, ""},
        {{"disassemble"}, "unknown command 'disassemble'\n"},
        {{"decomp"}, "unknown command 'decomp'; did you mean 'decompile'?\n"},
        {{"complie", "x.txt"}, "unknown command 'complie'; did you mean 'compile'?\n"},
        {{"--fast"}, "--fast: unknown option.\n"},
        {{"check", "--force"}, "--force: not an option of check.\n"},
        {{"decompile", "-o", "-"},
         "-o - writes one file to standard output: give a single LOGIC or SOURCE with it.\n"},
        {{"decompile", "--fast"}, "--fast: unknown option.\n"},
        {{"decompile", "-o"}, "-o requires an argument that was not given.\n"},
        {{"compile", "--dialect", "c"}, "c: not a dialect (txt or lgc).\n"},
        {{"compile", "-o", "RM.1", "a.txt", "b.txt"},
         "-o FILE names one logic: give a single SOURCE with it.\n"},
        {{"compile", "-o", "RM.1"}, "-o FILE names one logic: give a single SOURCE with it.\n"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = run_agilogic(c.args);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.errors, std::string(c.message) + agilogic::text::kUsage);
        // A refused command line must leave the folder as empty as it was.
        EXPECT_TRUE(testsupport::read_tree(".").empty());
    }
}

TEST(SourceNames, NumberFromTheNameOrTheWagLogicId) {
    agilogic::LogicGame game;
    // These IDs count for .lgc names only and in any case: TITLE.LGC gives 250, while
    // rm4.orch_pit.txt gives no number.
    game.logic_ids = {{"rm4.orch_pit", "4"}, {"Title", "250"}};
    const struct {
        const char* name;
        // Empty when the name gives no number. 007 is read as 7 and 200 is accepted, but 256 is
        // over the one-byte range, 1234 is too long, and "logic..txt" has no digits at all.
        std::optional<unsigned> number;
    } cases[] = {
        {"src/logic.5.txt", 5},    {"logic.12.lgc", 12}, {"Logic7.txt", 7},
        {"LOGIC.007", 7},          {"RM.9.txt", 9},      {"lgc/RM.200", 200},
        {"a/rm4.orch_pit.lgc", 4}, {"TITLE.LGC", 250},   {"rm4.orch_pit.txt", {}},
        {"logic.256.txt", {}},     {"logic.x.txt", {}},  {"notes.txt", {}},
        {"logic.1234", {}},        {"logic..txt", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(agilogic::logic_number_of(c.name, game), c.number) << c.name;
    }
    EXPECT_EQ(agilogic::dialect_of("a/B.LGC"), agilogic::Dialect::lgc);
    // An extension that is a number says nothing of the dialect, so txt is taken.
    EXPECT_EQ(agilogic::dialect_of("logic.004"), agilogic::Dialect::txt);
}

TEST(Decompile, ALogicThatCannotComeBackIsNamedTheOthersAreWritten) {
    testsupport::WorkDir dir;
    testsupport::write_file("lgc/RM.2",
                            testsupport::logic_bytes({{0x65, 1, 0x00}, {"Hi"}, true, {}}));
    // The jump FE 01 00 ends at code index 3 and goes one byte further, to index 4, inside the
    // assignment 03 01 02. The message counts from the start of the resource, with its two length
    // bytes, hence offsets 2 and 6.
    testsupport::write_file(
        "lgc/RM.3", testsupport::logic_bytes({{0xfe, 1, 0, 0x03, 1, 2, 0x00}, {}, true, {}}));
    testsupport::write_file("odd.bin", {0x01, 0x00});
    const Outcome all = run_agilogic({"decompile", "-o", "out"});
    // One logic that fails makes the status 1, but the others are still written and counted.
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.errors,
              "lgc/RM.3: offset 2: a jump leads into the middle of an instruction (offset 6); it "
              "cannot come back byte for byte, no source written.\n"
              "1 logics decompiled to out.\n");
    EXPECT_EQ(text_of(testsupport::read_file("out/logic.2.txt")),
              "print(\"Hi\");\nreturn();\n\n#message 1 \"Hi\"\n");
    EXPECT_FALSE(fs::exists("out/logic.3.txt"));

    // Logics given by name behave like those found in lgc: the bad one is reported, and RM.2 still
    // gets its source, now in the other dialect.
    const Outcome named = run_agilogic({"decompile", "--dialect", "lgc", "lgc/RM.2", "odd.bin"});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.errors.substr(0, 9), "odd.bin: ");
    EXPECT_TRUE(fs::exists("src/logic.2.lgc"));
}

TEST(Compile, AnErrorWritesNothingAndKeepsTheOldFiles) {
    testsupport::WorkDir dir;
    // A whole logic of its own: code length 1, the code 00, no messages, end offset 2. It differs
    // from what logic.1.txt compiles to, so an overwrite would show.
    const Bytes old{1, 0, 0, 0, 2, 0};
    testsupport::write_file("lgc/RM.1", old);
    testsupport::write_file("src/logic.1.txt", bytes_of("print(\"a\");\nreturn();\n"));
    // The missing parenthesis is in logic 2 only. Logic 1 compiles, yet its file must stay as it
    // is: compile writes after all sources have passed, or not at all.
    testsupport::write_file("src/logic.2.txt", bytes_of("if (isset(f1) {\n}\nreturn();\n"));
    const Outcome failed = run_agilogic({"compile"});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.errors.substr(0, 18), "src/logic.2.txt:1:") << failed.errors;
    EXPECT_NE(failed.errors.find(agilogic::text::kNothingWritten), std::string::npos);
    EXPECT_EQ(testsupport::read_file("lgc/RM.1"), old);
    EXPECT_FALSE(fs::exists("lgc/RM.2"));

    // One source to a file of its own; the .lgc extension picks the dialect (no added space).
    testsupport::write_file("x.lgc", bytes_of("print(\"a\" \"b\");\n"));
    // x.lgc gives no logic number; with -o FILE none is needed. The two strings join to "ab", and
    // no 00 is added for the absent return().
    const Outcome single = run_agilogic({"compile", "-o", "out.bin", "x.lgc"});
    EXPECT_EQ(single.status, 0) << single.errors;
    const Bytes expected = testsupport::logic_bytes({{0x65, 1}, {"ab"}, true, {}});
    EXPECT_EQ(testsupport::read_file("out.bin"), expected);
    // By their names both sources stand for logic 1.
    const Outcome twice = run_agilogic({"compile", "src/logic.1.txt", "RM.1.txt"});
    EXPECT_EQ(twice.status, 1);
}

// A changed source is a changed game: a message, a condition and a jump changed in the sample
// game's logic 1 reach the volumes through volbuild and come back through Gravick as exactly
// those changes.
TEST(Compile, AChangedSourceIsAChangedGame) {
    testsupport::WorkDir dir;
    write_sample_tree();
    // Read before anything is changed, as the base from which the expected logic is made.
    const Bytes original = testsupport::read_file("lgc/RM.1");
    ASSERT_EQ(run_agilogic({"decompile"}).status, 0);
    // Logics whose bytes stay the same are not written again: their times stay as set here.
    const fs::file_time_type long_ago = fs::last_write_time("lgc/RM.0") - std::chrono::hours(1000);
    for (const char* logic : {"lgc/RM.0", "lgc/RM.1", "lgc/RM.3"}) {
        fs::last_write_time(logic, long_ago);
    }
    std::string source = text_of(testsupport::read_file("src/logic.1.txt"));
    // The doubled backslashes stand for \n as the source spells it, a backslash and an n, not for
    // line breaks.
    const std::string old_text =
        "west old. south.\\neast?\\ntake!\\nread!\\nsouth?\\nman!\\nto flag door spell";
    const std::string new_text = "A changed text.";
    // A text stands in the print call and again in its #message line, so every occurrence is
    // replaced; changing one alone would leave the two at odds. The loop ends because the new text
    // does not contain the old one.
    for (std::size_t at; (at = source.find(old_text)) != std::string::npos;) {
        source.replace(at, old_text.size(), new_text);
    }
    // Replaces the first match. A failed ASSERT_NE leaves only this lambda, not the test, but it
    // keeps replace from being called with npos.
    const auto replace_once = [&](const std::string& from, const std::string& to) {
        const std::size_t at = source.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        source.replace(at, from.size(), to);
    };
    replace_once("if (isset(f5))", "if (!isset(f7))");
    replace_once("v10 = 6;\n", "goto(Skip);\n");
    replace_once("return();", "Skip:\nreturn();");
    testsupport::write_file("src/logic.1.txt", bytes_of(source));
    const Outcome compiled = run_agilogic({"compile"});
    ASSERT_EQ(compiled.status, 0) << compiled.errors;

    // The expected logic, changed by hand from the original: FF 07 05 becomes FF FD 07 07 (the
    // then-block's length stays), assignn(v10, 6) becomes FE 02 00 (over print(m6)), and
    // message 6 holds the new text.
    std::string error;
    std::optional<agidata::LogicMessages> messages =
        agidata::read_logic_messages(original, true, error);
    ASSERT_TRUE(messages) << error;
    // The code begins with its own LE16 length, so the first instruction is at index 2 and the
    // flag number of FF 07 05 at index 4.
    Bytes& code = messages->code;
    ASSERT_EQ(Bytes(code.begin() + 2, code.begin() + 5), (Bytes{0xff, 0x07, 0x05}));
    // Set before the insertion, which moves the flag number to index 5.
    code[4] = 0x07;
    code.insert(code.begin() + 3, 0xfd);
    // The inserted FD makes the code one byte longer, so the low byte of its length grows by one.
    code[0] += 1;
    const Bytes assign{0x03, 10, 6};
    // Searched after the insertion, which would have made an earlier iterator invalid. The goto
    // takes three bytes like the assignment it replaces, so no other length or jump changes.
    const auto at = std::search(code.begin(), code.end(), assign.begin(), assign.end());
    ASSERT_NE(at, code.end());
    *at = 0xfe;
    *(at + 1) = 2;
    *(at + 2) = 0;
    // Messages count from 1 and the list from 0: index 5 is message 6.
    messages->texts[5] = new_text;
    const std::optional<Bytes> expected = agidata::write_logic_messages(*messages, true, error);
    ASSERT_TRUE(expected) << error;
    EXPECT_EQ(testsupport::read_file("lgc/RM.1"), *expected);
    // The changed logic has a new time, while the two that compiled to the same bytes keep the one
    // set above.
    EXPECT_NE(fs::last_write_time("lgc/RM.1"), long_ago);
    EXPECT_EQ(fs::last_write_time("lgc/RM.0"), long_ago);
    EXPECT_EQ(fs::last_write_time("lgc/RM.3"), long_ago);

    testing::internal::CaptureStderr();
    ASSERT_EQ(volbuild::run_volbuild({}), 0);
    // Takes the compiled files away, so that RM.1 can only come back out of the volumes volbuild
    // has written.
    fs::remove_all("lgc");
    const int extracted = extractor::run_extractor({"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"});
    // Ends the capture and drops the text; the status is kept in a variable and checked
    // afterwards.
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(extracted, 0);
    EXPECT_EQ(testsupport::read_file("lgc/RM.1"), *expected);
}

}  // namespace

namespace {

TEST(Commands, HelpAsACommandAndAfterOne) {
    // --help wins over the rest of the line: compile needs no source here, and -o x has no effect.
    // Asked-for help goes to standard output with status 0, unlike the usage after a wrong command
    // line, which goes to standard error with status 1.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"help"},
                                                 {"compile", "--help"},
                                                 {"decompile", "-o", "x", "--help"}}) {
        const Outcome outcome = run_agilogic(args);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.output,
                  std::string(agilogic::text::kUsage) + platform::documentation_line("agilogic"));
        EXPECT_EQ(outcome.errors, "");
    }
}

// What an editor asks: a check that writes nothing, a logic by its number, a source or a logic
// on standard output.
TEST(Commands, CheckDecompileByNumberAndStandardOutput) {
    testsupport::WorkDir dir;
    const Bytes logic = testsupport::logic_bytes({{0x65, 1, 0x00}, {"Hi"}, true, {}});
    testsupport::write_file("lgc/RM.12", logic);
    // The number 12 stands for lgc/RM.12. The output is compared whole, so standard output may
    // hold nothing but the source, and no src folder appears.
    const Outcome source = run_agilogic({"decompile", "-o", "-", "12"});
    EXPECT_EQ(source.status, 0) << source.errors;
    EXPECT_EQ(source.output, "print(\"Hi\");\nreturn();\n\n#message 1 \"Hi\"\n");
    EXPECT_FALSE(fs::exists("src"));

    testsupport::write_file("a.txt", bytes_of(source.output));
    const Outcome bytes = run_agilogic({"compile", "-o", "-", "a.txt"});
    EXPECT_EQ(bytes.status, 0) << bytes.errors;
    // The way back, also over standard output: the bytes must equal the logic the source came
    // from, with no text among them.
    EXPECT_EQ(bytes_of(bytes.output), logic);

    testsupport::write_file("b.txt", bytes_of("return();\nv1 = 1;\n"));
    testsupport::write_file("c.txt", bytes_of("prnt(\"a\");\n"));
    // Taken once the three sources exist; the tree must be the same after all four checks.
    const auto before = testsupport::read_tree(".");
    const Outcome good = run_agilogic({"check", "a.txt"});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(good.errors, "");
    // A warning alone leaves the status at 0.
    const Outcome warned = run_agilogic({"check", "b.txt"});
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.errors,
              "b.txt:2:1: warning: this code follows return() and no jump reaches it\n");
    // The same finding now reads as an error marked [-Werror] and sets the status to 1; a.txt,
    // checked in the same run, adds no line.
    const Outcome werror = run_agilogic({"check", "-Werror", "b.txt", "a.txt"});
    EXPECT_EQ(werror.status, 1);
    EXPECT_EQ(werror.errors,
              "b.txt:2:1: error: this code follows return() and no jump reaches it [-Werror]\n");
    // The suggestion is a note of its own at the same position as the error.
    const Outcome bad = run_agilogic({"check", "--dialect", "lgc", "c.txt"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.errors,
              "c.txt:1:1: error: unknown command 'prnt'\nc.txt:1:1: note: did you mean 'print'?\n");
    EXPECT_EQ(testsupport::read_tree("."), before);

    // -Werror keeps compile from writing a logic whose source only warns.
    const Outcome compiled = run_agilogic({"compile", "-Werror", "-o", "RM.1", "b.txt"});
    EXPECT_EQ(compiled.status, 1);
    EXPECT_FALSE(fs::exists("RM.1"));
}

TEST(Decompile, AnEditedSourceIsKeptUnlessForced) {
    testsupport::WorkDir dir;
    testsupport::write_file("lgc/RM.1", testsupport::logic_bytes({{0x00}, {}, true, {}}));
    testsupport::write_file("lgc/RM.2", testsupport::logic_bytes({{0x00}, {}, true, {}}));
    ASSERT_EQ(run_agilogic({"decompile"}).status, 0);
    const Bytes edited = bytes_of("return(); // mine\n");
    testsupport::write_file("src/logic.1.txt", edited);
    const Outcome kept = run_agilogic({"decompile"});
    // Status 1 tells a caller that a source was held back, although the other logic went through.
    EXPECT_EQ(kept.status, 1);
    // The source is named as the system joins a folder and a file (a backslash on Windows).
    const std::string source =
        platform::utf8_from_path(platform::path_from_utf8("src") / "logic.1.txt");
    EXPECT_EQ(kept.errors, source +
                               ": differs from the source decompiling writes (edited?); kept as "
                               "it is (--force replaces it).\n1 logics decompiled to src.\n");
    EXPECT_EQ(testsupport::read_file("src/logic.1.txt"), edited);
    // --force with a number touches that logic alone, and the edit is lost.
    const Outcome forced = run_agilogic({"decompile", "--force", "1"});
    EXPECT_EQ(forced.status, 0) << forced.errors;
    EXPECT_EQ(text_of(testsupport::read_file("src/logic.1.txt")), "return();\n");
}

TEST(Decompile, WithoutWordsAndItemsNumbersAndOneWarningEach) {
    testsupport::WorkDir dir;
    // said("x") twice, and get(i1), in two logics.
    const Bytes code{0xff, 0x0e, 1, 5, 0, 0xff, 2, 0, 0x5c, 1, 0x00};
    testsupport::write_file("lgc/RM.1", testsupport::logic_bytes({code, {}, true, {}}));
    testsupport::write_file("lgc/RM.2", testsupport::logic_bytes({code, {}, true, {}}));
    const Outcome outcome = run_agilogic({"decompile"});
    EXPECT_EQ(outcome.status, 0);
    const std::string folder = fs::current_path().lexically_normal().string();
    // Both logics use a word and an item, yet each absent file is named once for the whole run.
    // Such warnings leave the status at 0.
    EXPECT_EQ(outcome.errors, "WORDS.TOK: warning: not in " + folder +
                                  "; said words are written as numbers\nOBJECT: warning: not in " +
                                  folder +
                                  "; items are written as numbers\n2 logics decompiled to src.\n");
    EXPECT_EQ(text_of(testsupport::read_file("src/logic.1.txt")),
              "if (said(5)) {\n  get(i1);\n}\nreturn();\n");
}

}  // namespace

namespace {

TEST(Decompile, NamesFromAFileAndTheGameAndBackToTheSameBytes) {
    testsupport::WorkDir dir;
    write_sample_tree();
    const auto game = testsupport::read_tree("lgc");
    testsupport::write_file("defs/names.txt",
                            bytes_of("[ either dialect's comments\n#define speed v10\n"));
    // Gives logic 1 an ID, yet its source is still looked for below as src/logic.1.lgc.
    testsupport::write_file("game.wag", bytes_of("[Logic1]\nID = rm.one\n"));
    // v10 is `speed` where the file alone names it; in lgc it is also the reserved
    // animationInterval, and a value of two names is written as its number.
    const struct {
        std::vector<std::string> args;
        // The #include path is relative to the source's own folder, so from src it starts with
        // "../". Without --names the lgc dialect still writes its reserved names, such as newRoom
        // for f5; --no-names turns these off too.
        const char* first_lines;
        const char* v10;
    } cases[] = {
        {{"decompile", "--names", "defs/names.txt"},
         "#include \"../defs/names.txt\"\n\nif (isset(f5)) {",
         "speed"},
        {{"decompile", "--dialect", "lgc", "--names", "defs/names.txt"},
         "#include \"../defs/names.txt\"\n\nif (isset(newRoom)) {",
         "v10"},
        {{"decompile", "--dialect", "lgc"}, "if (isset(newRoom)) {", "animationInterval"},
        {{"decompile", "--dialect", "lgc", "--no-names"}, "if (isset(f5)) {", "v10"},
    };
    for (const auto& c : cases) {
        // Leaves the source of this case as the only one, on which both the test for the .lgc file
        // below and the compile rely.
        fs::remove_all("src");
        const Outcome decompiled = run_agilogic(c.args);
        ASSERT_EQ(decompiled.status, 0) << decompiled.errors;
        const bool lgc = fs::exists("src/logic.1.lgc");
        const std::string source =
            text_of(testsupport::read_file(lgc ? "src/logic.1.lgc" : "src/logic.1.txt"));
        EXPECT_TRUE(source.starts_with(c.first_lines)) << source;
        // The assignment of 3 to v10 shows which name the variable was given.
        EXPECT_NE(source.find(std::string(c.v10) + " = 3;"), std::string::npos) << source;
        fs::remove_all("lgc");
        const Outcome compiled = run_agilogic({"compile"});
        ASSERT_EQ(compiled.status, 0) << compiled.errors;
        EXPECT_EQ(testsupport::read_tree("lgc"), game);
    }
}

}  // namespace
