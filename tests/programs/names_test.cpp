// Every program of the toolset run as a built program (under Wine for the Windows build) with
// file and folder names as users have them: Cyrillic, Latin with accents, CJK, a blank. Such a
// name is given as an argument, as the output (-o, Tollisend's second name, volbuild's --v3
// prefix), as the folder the program runs in and inside a game folder, and named in messages.
// No one ANSI code page holds all of them, so on Windows they work only through the system's
// UTF-16 interfaces. Each case must do with each name exactly what it does with a plain ASCII
// name: the same status, the same messages and the same files, byte for byte, under the same
// names.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "built_programs.h"
#include "platform/files.h"
#include "tests/support/agi_game_builder.h"
#include "tests/support/example_games.h"
#include "tests/support/files.h"
#include "tests/support/text_game.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::GameFiles;

// "{}" in a case stands for the folder name.
constexpr const char kFolder[] = "{}";

// The names each case is run with.
const char* const kNames[] = {
    "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0 \xC3\x9C",  // Игра Ü
    "\xD0\x92\xD1\x8B\xD1\x85\xD0\xBE\xD0\xB4",   // Выход
    "J\xC3\xBCrgen",                              // Jürgen
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",       // 日本語
    "My Game",
};
// The name whose run the others must match.
constexpr const char kPlainName[] = "plainname";

struct Case {
    const char* what;
    GameFiles inputs;  // by name relative to the work folder
    std::string run_in;
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> written;  // files the run must leave
    std::string message;               // what standard error must hold ("" for nothing)
};

// What a run did, with the folder's name put back to "{}" wherever it shows.
struct Outcome {
    int status = -1;
    std::string output;
    std::string errors;
    std::map<std::string, Bytes> tree;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

const char* program_path(const std::string& name) {
    for (const BuiltProgram& program : kBuiltPrograms) {
        if (program.name == name) return program.path;
    }
    return nullptr;
}

Outcome run_case(const char* program, const Case& c, const std::string& folder) {
    testsupport::WorkDir dir;
    for (const auto& [name, bytes] : c.inputs) {
        testsupport::write_file(platform::path_from_utf8(replaced(name, kFolder, folder)), bytes);
    }
    fs::current_path(platform::path_from_utf8(replaced(c.run_in, kFolder, folder)));
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments) {
        arguments.push_back(replaced(argument, kFolder, folder));
    }
    const testsupport::ProgramRun run = testsupport::run_program(program, arguments);
    fs::current_path(dir.path);

    Outcome outcome;
    outcome.status = run.status;
    outcome.output = replaced(run.output, folder, kFolder);
    outcome.errors = replaced(run.errors, folder, kFolder);
    for (auto& [name, bytes] : testsupport::read_tree(dir.path)) {
        outcome.tree[replaced(name, folder, kFolder)] = std::move(bytes);
    }
    return outcome;
}

void expect_every_name_alike(const char* program_name, const std::vector<Case>& cases) {
    const char* program = program_path(program_name);
    ASSERT_NE(program, nullptr) << program_name << " is not built";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome plain = run_case(program, c, kPlainName);
        EXPECT_EQ(plain.status, c.status) << plain.errors;
        for (const std::string& name : c.written) {
            EXPECT_EQ(plain.tree.count(name), 1u) << name << " not written";
        }
        if (c.message.empty()) {
            EXPECT_EQ(plain.errors, "");
        } else {
            EXPECT_NE(plain.errors.find(c.message), std::string::npos) << plain.errors;
        }
        for (const std::string name : kNames) {
            SCOPED_TRACE(name);
            const Outcome named = run_case(program, c, name);
            EXPECT_EQ(named.status, plain.status) << named.errors;
            EXPECT_EQ(named.output, plain.output);
            EXPECT_EQ(named.errors, plain.errors);
            EXPECT_EQ(named.tree, plain.tree);
        }
    }
}

// The files of the repository's sample game below `from` ("v2/", "v2/expected/", ...), each put
// below `to`.
GameFiles sample_files(const std::string& from, const std::string& to) {
    GameFiles files;
    for (const auto& [name, bytes] : testsupport::example_files()) {
        if (name.rfind(from, 0) != 0) continue;
        const std::string rest = name.substr(from.size());
        if (rest.rfind("expected/", 0) == 0) continue;
        files[to + rest] = bytes;
    }
    return files;
}

GameFiles below(const GameFiles& files, const std::string& folder) {
    GameFiles moved;
    for (const auto& [name, bytes] : files) moved[folder + name] = bytes;
    return moved;
}

GameFiles joined(GameFiles files, const GameFiles& more) {
    files.insert(more.begin(), more.end());
    return files;
}

Bytes sample_file(const std::string& name) {
    return testsupport::example_files().at(name);
}

TEST(Names, Gravick) {
    const std::vector<Case> cases = {
        {"run in the game's folder",
         sample_files("v2/", "{}/"),
         "{}",
         {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"},
         0,
         {"{}/lgc/RM.0", "{}/pic/PIC.1", "{}/view/VIEW.1", "{}/snd/SND.1"},
         ""},
        {"given a combined directory in the folder, its volumes read from there",
         sample_files("v3/", "{}/"),
         ".",
         {"{}/SQDIR"},
         0,
         {"lgc/RM.0", "pic/PIC.2", "view/VIEW.1", "snd/SND.1"},
         ""},
        {"naming a file of the folder that is not there",
         sample_files("v2/", "{}/"),
         ".",
         {"{}/LOGDIR", "{}/PICDIR.OLD"},
         1,
         {},
         "{}/PICDIR.OLD: "},
    };
    expect_every_name_alike("Gravick", cases);
}

TEST(Names, Vollayout) {
    const std::vector<Case> cases = {
        {"run in the game's folder",
         sample_files("v2/", "{}/"),
         "{}",
         {},
         0,
         {"{}/VOL0.DRV", "{}/VOL1.DRV"},
         ""},
    };
    expect_every_name_alike("vollayout", cases);
}

TEST(Names, Tollisend) {
    const Bytes sound = sample_file("v2/expected/snd/SND.1");
    // GD3.inf in UTF-16LE: the tag's texts after the title, one a line.
    const Bytes gd3 = {0xFF, 0xFE, 'G', 0, 'a', 0, 'm', 0, 'e', 0, '\n', 0};
    const std::vector<Case> cases = {
        {"the sound and the output in the folder, named after it",
         {{"{}/SND.1", sound}},
         ".",
         {"{}/SND.1", "{}/{}.vgm", "--loop"},
         0,
         {"{}/{}.vgm"},
         ""},
        {"run in the folder, its GD3.inf found by listing it",
         {{"{}/{}", sound}, {"{}/gd3.INF", gd3}},
         "{}",
         {"{}", "out.vgm", "--title", "Theme"},
         0,
         {"{}/out.vgm"},
         ""},
        {"naming a sound of the folder that is not there",
         {{"{}/SND.1", sound}},
         ".",
         {"{}/SND.2", "out.vgm"},
         1,
         {},
         "{}/SND.2: "},
    };
    expect_every_name_alike("Tollisend", cases);
}

// volbuild takes no file names but the --v3 prefix, which a folder of these names makes longer
// than the 15 characters of a volume file name that the game reads.
TEST(Names, Volbuild) {
    const GameFiles game = sample_files("v2/expected/", "{}/");
    const std::vector<Case> cases = {
        {"run in the folder, beside a file of its name",
         joined(game, {{"{}/lgc/{}", {1}}, {"{}/view/{}.1", {1}}}),
         "{}",
         {"--v3", "GR"},
         0,
         {"{}/GRDIR", "{}/GRVOL.0"},
         ""},
        {"run in the folder, refusing to replace a file there",
         joined(game, {{"{}/VOL.0", {1}}}),
         "{}",
         {},
         1,
         {},
         "VOL.0"},
    };
    expect_every_name_alike("volbuild", cases);
}

TEST(Names, Agipng) {
    const Bytes picture = sample_file("v2/expected/pic/PIC.1");
    const Bytes view = sample_file("v2/expected/view/VIEW.1");
    const std::vector<Case> cases = {
        {"given a picture in the folder",
         {{"{}/pic/PIC.1", picture}},
         ".",
         {"{}/pic/PIC.1"},
         0,
         {"PIC.1.png"},
         ""},
        {"writing into a new folder with -o",
         {{"pic/PIC.1", picture}, {"view/VIEW.1", view}},
         ".",
         {"--priority", "pic/PIC.1", "view/VIEW.1", "-o", "{}"},
         0,
         {"{}/PIC.1.png", "{}/PIC.1.priority.png", "{}/VIEW.1.png"},
         ""},
        {"run in the folder, on files named after it",
         {{"{}/pic/PIC.1", picture}, {"{}/{}.view", view}},
         "{}",
         {"pic/PIC.1", "--view", "{}.view", "--animate", "-o", "{}"},
         0,
         {"{}/{}/PIC.1.png", "{}/{}/{}.view.png", "{}/{}/{}.view.loop-0.png"},
         ""},
        {"naming files of the folder that are not there or not known",
         {{"{}/{}.bin", picture}},
         ".",
         {"{}/pic/PIC.9", "{}/{}.bin"},
         1,
         {},
         "{}/pic/PIC.9: "},
    };
    expect_every_name_alike("agipng", cases);
}

TEST(Names, Agitext) {
    const GameFiles game = testsupport::text_game({});
    const GameFiles small_game = {
        {"OBJECT", testsupport::object_bytes({{"?", 0}, {"lamp", 1}}, true)},
        {"WORDS.TOK", testsupport::words_bytes({{"lamp", 1}})}};
    const std::string catalogue =
        "msgid \"\"\n"
        "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\n"
        "msgctxt \"object 1\"\n"
        "msgid \"lamp\"\n"
        "msgstr \"torch\"\n";
    const std::vector<Case> cases = {
        {"exporting in the folder",
         below(game, "{}/"),
         "{}",
         {"export"},
         0,
         {"{}/messages.pot"},
         "written to messages.pot."},
        {"exporting into the folder, named after it",
         joined(game, {{"{}/read.me", {1}}}),
         ".",
         {"export", "-o", "{}/{}.pot"},
         0,
         {"{}/{}.pot"},
         "written to {}/{}.pot."},
        {"importing a catalogue of the folder, named after it",
         joined(small_game, {{"{}/{}.po", Bytes(catalogue.begin(), catalogue.end())}}),
         ".",
         {"import", "{}/{}.po"},
         0,
         {"OBJECT"},
         "1 files rewritten."},
        {"naming a catalogue of the folder that is not there",
         joined(small_game, {{"{}/read.me", {1}}}),
         ".",
         {"import", "{}/{}.po"},
         1,
         {},
         "{}/{}.po: "},
    };
    expect_every_name_alike("agitext", cases);
}

TEST(Names, Agilogic) {
    const Bytes logic = sample_file("v2/expected/lgc/RM.1");
    const std::string text = "print(\"Hello\");\nreturn();\n";
    const std::string wrong = "prnt(\"Hello\");\n";
    const std::vector<Case> cases = {
        {"decompiling every logic in the folder",
         {{"{}/lgc/RM.1", logic}},
         "{}",
         {"decompile"},
         0,
         {"{}/src/logic.1.txt"},
         "1 logics decompiled to src."},
        {"decompiling a logic of the folder into a folder named after it",
         {{"{}/lgc/RM.1", logic}},
         ".",
         {"decompile", "-o", "{}/{}", "{}/lgc/RM.1"},
         0,
         {"{}/{}/logic.1.txt"},
         "1 logics decompiled to {}/{}."},
        {"compiling a source of the folder to a file named after it",
         {{"{}/logic.1.txt", Bytes(text.begin(), text.end())}},
         ".",
         {"compile", "-o", "{}/{}.bin", "{}/logic.1.txt"},
         0,
         {"{}/{}.bin"},
         "1 logics compiled."},
        {"naming the source of the folder where it is wrong",
         {{"{}/logic.2.txt", Bytes(wrong.begin(), wrong.end())}},
         ".",
         {"compile", "-o", "{}/RM.2", "{}/logic.2.txt"},
         1,
         {},
         "{}/logic.2.txt:1:"},
    };
    expect_every_name_alike("agilogic", cases);
}

TEST(Names, Agimidi) {
    const Bytes sound = sample_file("v2/expected/snd/SND.0");
    // One note: A4 for a sixtieth of a second at 480 ticks a quarter and 120 beats a minute.
    const Bytes midi = {'M',  'T',  'h',  'd',  0,   0,   0,    6,    0,    0,   0,    1,
                        0x01, 0xE0, 'M',  'T',  'r', 'k', 0,    0,    0,    12,  0x00, 0x90,
                        69,   127,  0x10, 0x80, 69,  0,   0x00, 0xFF, 0x2F, 0x00};
    const std::vector<Case> cases = {
        {"making a sound of the folder into MIDI in a folder named after it",
         {{"{}/SND.0", sound}},
         ".",
         {"-o", "{}/{}", "{}/SND.0"},
         0,
         {"{}/{}/SND.0.mid"},
         "SND.0.mid."},
        {"importing a MIDI file of the folder into a sound named after it",
         {{"{}/SND.5.mid", midi}},
         ".",
         {"import", "-o", "{}/{}.snd", "{}/SND.5.mid"},
         0,
         {"{}/{}.snd"},
         ".snd."},
        {"naming a MIDI file of the folder that is not there",
         {{"{}/read.me", {1}}},
         ".",
         {"import", "{}/SND.7.mid"},
         1,
         {},
         "{}/SND.7.mid: "},
    };
    expect_every_name_alike("agimidi", cases);
}

}  // namespace
