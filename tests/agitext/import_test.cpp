/*
 * Runs agitext's export and import in-process on small games and compares the game's files from
 * before and after. Each test fills a fresh `WorkDir`, exports a catalogue from it, edits that
 * catalogue as text and imports it again. The steps share nothing but files named relative to the
 * current folder, so a game has to be in place before `exported()` runs. The first tests expect
 * identical bytes, the next reads changed texts back and sends the game through volbuild and the
 * extractor, and the last ones expect skipped entries, refusals and a failed write to leave the
 * files alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "agidata/logic_messages.h"
#include "agidata/object_file.h"
#include "agidata/view_description.h"
#include "agidata/words_tok.h"
#include "extractor/run.h"
#include "tests/agitext/agitext_run.h"
#include "tests/support/files.h"
#include "tests/support/logic_builder.h"
#include "tests/support/text_game.h"
#include "tests/support/work_dir.h"
#include "volbuild/run.h"

namespace agitexttest {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;

std::string exported() {
    const Outcome outcome = run_agitext({"export", "-o", "-"});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so need
    // a void function. After a failed export the caller goes on with whatever was printed.
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    return outcome.output;
}

// Imports `catalogue` written as de.po.
Outcome import(const std::string& catalogue, std::vector<std::string> options = {}) {
    // The fixed name is what the tests look for at the start of messages ("de.po:"). A second
    // import in the same folder overwrites the first catalogue.
    testsupport::write_text("de.po", catalogue);
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("de.po");
    return run_agitext(args);
}

// Shapes at both ends of the range: the defaults, the same with plain messages, one with 255
// messages and 300 words but no view, and one with a single view and no messages, items or words.
// The seed identifies the shape when a comparison fails.
const testsupport::TextGameShape kGames[] = {
    {},
    {.plain_messages = true, .seed = 2},
    {.logics = 2,
     .messages = 255,
     .items = 1,
     .words = 300,
     .views = 0,
     .words_at_51 = true,
     .seed = 3},
    {.logics = 1, .messages = 0, .items = 0, .words = 0, .views = 1, .seed = 4},
};

TEST(Import, CopiedAndUntranslatedCataloguesLeaveEveryFileAsItWas) {
    for (const testsupport::TextGameShape& shape : kGames) {
        testsupport::WorkDir dir;
        const GameFiles game = testsupport::text_game(shape);
        testsupport::write_game_files(dir.path, game);
        const std::string pot = exported();

        // In the exported catalogue no entry has a translation yet, so import has nothing to apply
        // and should not write a single file.
        const Outcome untranslated = import(pot);
        EXPECT_EQ(untranslated.status, 0) << untranslated.errors;
        EXPECT_NE(untranslated.errors.find("0 files rewritten."), std::string::npos);

        // An entry translated by its own source text counts as translated, so here the files
        // really are encoded and written again. Equality with `game` then checks the writers,
        // which the untranslated import never reached.
        const Outcome copied = import(copied_through(pot));
        EXPECT_EQ(copied.status, 0) << copied.errors;
        EXPECT_EQ(game_files_here(), game) << "seed " << shape.seed;
        // Every file with a text was rewritten, to the same bytes.
        if (shape.messages > 0) {
            EXPECT_NE(copied.errors.find(" files rewritten."), std::string::npos);
            EXPECT_EQ(copied.errors.find("0 files rewritten."), std::string::npos);
        }
    }
}

// The trees the extractor writes from the sample games of examples/: their logics carry
// messages (encrypted in the AGI v2 game; plain in the AGI v3 game's compressed logics); they
// have no OBJECT or WORDS.TOK.
TEST(Import, SampleGamesComeBackByteForByte) {
    for (const char* folder : {"v2", "v3"}) {
        testsupport::WorkDir dir;
        for (const auto& [name, bytes] :
             testsupport::read_tree(fs::path(EXAMPLES_DIR) / folder / "expected")) {
            testsupport::write_file(name, bytes);
        }
        // Taken from the folder after copying, so both sides of the later comparison are collected
        // by the same function.
        const GameFiles game = game_files_here();
        const Outcome out = run_agitext({"export", "-o", "-"});
        EXPECT_EQ(out.status, 0) << out.errors;
        EXPECT_NE(out.output.find("msgctxt \"logic 0 message 1\""), std::string::npos) << folder;
        const Outcome copied = import(copied_through(out.output));
        EXPECT_EQ(copied.status, 0) << copied.errors;
        // These two checks keep the byte comparison from passing only because import did nothing.
        // The newline before the second 0 ties it to the start of a line, so a count such as 10
        // does not match.
        EXPECT_EQ(copied.errors.find("0 entries translated"), std::string::npos) << copied.errors;
        EXPECT_EQ(copied.errors.find("\n0 files rewritten"), std::string::npos) << copied.errors;
        EXPECT_EQ(game_files_here(), game) << folder;
    }
}

// The texts as the interpreter reads them back from the files.
struct ReadBack {
    // An empty optional is a message number without a text, which differs from a message whose
    // text is "". Message 1 of the catalogue is element 0 here, while object 1 is element 1 of
    // `items`.
    std::vector<std::optional<std::string>> messages;
    std::vector<std::uint8_t> code;
    bool plain = false;
    std::vector<std::string> items;
    std::string description;
    std::vector<std::pair<std::string, unsigned>> words;
};

// Reads the given logic together with OBJECT, view/VIEW.1 and WORDS.TOK from the current folder,
// so all four must exist and the view must have a description. Texts stay in the game's code page
// and are not converted to UTF-8.
ReadBack read_back(const std::string& logic) {
    ReadBack back;
    const Bytes bytes = testsupport::read_file(logic);
    // The form has to be known first: the reader is told whether to decrypt, and the same flag
    // later shows that import kept the form.
    back.plain = agidata::detect_message_form(bytes) == agidata::MessageForm::Plain;
    std::string error;
    const auto messages = agidata::read_logic_messages(bytes, !back.plain, error);
    EXPECT_TRUE(messages) << error;
    if (messages) {
        back.messages = messages->texts;
        back.code = messages->code;
    }
    for (const auto& item :
         agidata::read_object_file(testsupport::read_file("OBJECT")).file.items) {
        back.items.push_back(item.name);
    }
    back.description =
        agidata::read_view_description(testsupport::read_file("view/VIEW.1")).description->text;
    for (const auto& word :
         agidata::read_words_tok(testsupport::read_file("WORDS.TOK")).file.words) {
        back.words.emplace_back(word.text, word.group);
    }
    return back;
}

TEST(Import, ChangedTextsReadBackAndTheGameRoundTripsThroughVolbuildAndGravick) {
    for (const bool plain : {false, true}) {
        testsupport::WorkDir dir;
        testsupport::write_game_files(dir.path,
                                      testsupport::text_game({.plain_messages = plain, .seed = 7}));
        const ReadBack before = read_back("lgc/RM.1");
        const std::string longer(300, 'L');
        // Seven entries are given but six count as translated, since an empty translation for
        // words 3 means untranslated. Three messages of logic 1, one object, one description and
        // one word group touch four files: lgc/RM.1, OBJECT, view/VIEW.1 and WORDS.TOK.
        const Outcome outcome = import(translated(
            exported(), {{"logic 1 message 1", longer},
                         {"logic 1 message 4", "Kurz"},
                         {"logic 1 message 5", "Zwei\nZeilen mit Umlaut: \u00e4"},
                         {"object 1", "Goldener Schl\u00fcssel"},
                         {"view 1 description", "Eine T\u00fcr"},
                         {"words 2", "schau | sieh | look"},  // new words, one of three dropped
                         {"words 3", ""}}));                  // kept
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        EXPECT_NE(outcome.errors.find("6 entries translated, "), std::string::npos)
            << outcome.errors;
        EXPECT_NE(outcome.errors.find("4 files rewritten."), std::string::npos);

        const ReadBack after = read_back("lgc/RM.1");
        EXPECT_EQ(after.plain, plain);
        // The messages changed length, one of them to 300 bytes, yet the logic's code must come
        // through untouched.
        EXPECT_EQ(after.code, before.code);
        ASSERT_EQ(after.messages.size(), before.messages.size());
        EXPECT_EQ(after.messages[0], longer);
        EXPECT_EQ(after.messages[1], std::nullopt);  // absent stays absent
        EXPECT_EQ(after.messages[2], "");
        EXPECT_EQ(after.messages[3], "Kurz");
        EXPECT_EQ(after.messages[4], "Zwei\nZeilen mit Umlaut: \x84");  // code page 437
        for (std::size_t k = 5; k < after.messages.size(); ++k) {
            EXPECT_EQ(after.messages[k], before.messages[k]);
        }
        EXPECT_EQ(after.items[1], "Goldener Schl\x81ssel");
        EXPECT_EQ(after.items[2], before.items[2]);
        EXPECT_EQ(after.description, "Eine T\x81r");
        // Group 2 is picked out in file order. The expected list is alphabetical, with "look"
        // first although the catalogue named it last.
        std::vector<std::pair<std::string, unsigned>> group2;
        for (const auto& w : after.words) {
            if (w.second == 2) group2.push_back(w);
        }
        EXPECT_EQ(group2, (std::vector<std::pair<std::string, unsigned>>{
                              {"look", 2}, {"schau", 2}, {"sieh", 2}}));
        EXPECT_EQ(after.words.size(), before.words.size());  // three words for three

        // volbuild and Gravick carry the changed game: the AGI v2 game back byte for byte.
        const GameFiles changed = game_files_here();
        ASSERT_EQ(volbuild::run_volbuild({}), 0);
        // Without this, the files left by import would be compared with themselves and the
        // extractor could write nothing unnoticed.
        for (const char* folder : {"lgc", "view"}) fs::remove_all(folder);
        // Keeps the extractor's messages out of the test log. The capture is ended before the
        // ASSERT, which may leave the test and would otherwise leave stderr captured.
        testing::internal::CaptureStderr();
        const int extracted = extractor::run_extractor({"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"});
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(extracted, 0);
        GameFiles again = game_files_here();
        // Drops files that were not there before the round trip. A file that got lost still shows,
        // because it is then missing from `again` but present in `changed`.
        std::erase_if(again, [&](const auto& f) { return changed.count(f.first) == 0; });
        if (plain) {
            // An AGI v2 game carries its messages encrypted: the same texts, the other form.
            EXPECT_EQ(read_back("lgc/RM.1").messages, after.messages);
            // The logics differ in form and had their messages compared above, so they are taken
            // out of both sides and the remaining files must match exactly.
            std::erase_if(again, [](const auto& f) { return f.first.starts_with("lgc/"); });
            GameFiles others = changed;
            std::erase_if(others, [](const auto& f) { return f.first.starts_with("lgc/"); });
            EXPECT_EQ(again, others);
        } else {
            EXPECT_EQ(again, changed);
        }
    }
}

TEST(Import, FuzzyObsoleteUnmatchedAndDryRun) {
    testsupport::WorkDir dir;
    const GameFiles game = testsupport::text_game({});
    testsupport::write_game_files(dir.path, game);
    // Both entries get a translation, but object 1 is also marked fuzzy. Only the message may be
    // applied, which gives 1 translated entry and 1 file to rewrite.
    std::string catalogue =
        translated(exported(), {{"logic 0 message 1", "Neu"}, {"object 1", "Neu"}}, {"object 1"});
    // The first three entries match nothing: a message number without a text, a logic that does
    // not exist and an unknown kind of context. They are reported and counted, but do not stop the
    // import. The obsolete entry is in neither count, hence 3 and not 4.
    catalogue +=
        "\nmsgctxt \"logic 0 message 2\"\nmsgid \"absent\"\nmsgstr \"x\"\n"
        "\nmsgctxt \"logic 9 message 1\"\nmsgid \"no logic\"\nmsgstr \"x\"\n"
        "\nmsgctxt \"something else\"\nmsgid \"?\"\nmsgstr \"x\"\n"
        "\n#~ msgctxt \"logic 0 message 4\"\n#~ msgid \"old\"\n#~ msgstr \"obsolete\"\n";
    const Outcome dry = import(catalogue, {"--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.errors;
    EXPECT_EQ(game_files_here(), game);
    for (const char* line : {"de.po:", ": logic 0 message 2: matches no text of the game.\n",
                             ": logic 9 message 1: matches no text of the game.\n",
                             ": something else: matches no text of the game.\n",
                             "1 entries translated, ", " skipped as fuzzy, 3 matching no text.\n",
                             "Dry run: 1 files would be rewritten; nothing written.\n"}) {
        EXPECT_NE(dry.errors.find(line), std::string::npos) << line << dry.errors;
    }
    EXPECT_NE(dry.errors.find("1 skipped as fuzzy"), std::string::npos);

    // The same catalogue without the option: the skipped and unmatched entries must not keep the
    // one valid translation from being written.
    const Outcome wet = import(catalogue);
    EXPECT_EQ(wet.status, 0);
    EXPECT_NE(wet.errors.find("1 files rewritten.\n"), std::string::npos);
    // The fuzzy "Neu" must not have reached the game, so the item still has its name from before
    // the import.
    EXPECT_EQ(agidata::read_object_file(testsupport::read_file("OBJECT")).file.items[1].name,
              agidata::read_object_file(game.at("OBJECT")).file.items[1].name);
    EXPECT_NE(read_back("lgc/RM.0").messages[0], std::nullopt);
    EXPECT_EQ(read_back("lgc/RM.0").messages[0], "Neu");
}

// Every refusal names what is wrong and writes nothing.
TEST(Import, RefusalsWriteNothing) {
    // Nine thousand different words for one group. Each has seven letters after its number that it
    // cannot share with its sorted neighbour; with two bytes for the group that is at least 9 *
    // 9000 = 81,000 bytes, more than a 16-bit offset reaches. They start with a letter because a
    // leading digit would be refused for another reason.
    std::string many_words;
    for (int i = 0; i < 9000; ++i) {
        many_words += 'a';
        many_words += std::to_string(i);
        many_words += "bcdefgh | ";
    }
    // Closes the list with a real word; after the last separator there would otherwise be an empty
    // word, which is a different refusal.
    many_words += "yes";
    const struct {
        const char* what;
        std::map<std::string, std::string> translations;
        // Needed for what `translated` cannot express, such as a broken string or a second entry
        // for a context that the export already holds.
        std::string appended;  // raw catalogue text added at the end
        std::string expected;
        // Spoils one of the game's files on disk; null where the catalogue alone causes the
        // refusal.
        std::function<void()> damage;
    } cases[] = {
        {"syntax error",
         {},
         "\nmsgctxt \"object 1\"\nmsgid \"x\"\nmsgstr \"y\n",
         "de.po:",
         nullptr},
        {"no byte in the code page",
         {{"logic 0 message 1", "5 \u20ac"}},
         "",
         ": logic 0 message 1: U+20AC has no byte in code page 437\n",
         nullptr},
        {"NUL",
         {{"object 2", std::string("a\0b", 3)}},
         "",
         ": object 2: holds a NUL character\n",
         nullptr},
        {"not UTF-8", {{"logic 0 message 1", "caf\xE9"}}, "", ": not UTF-8 text\n", nullptr},
        {"logic past 65535 bytes",
         {{"logic 0 message 1", std::string(65535, 'x')}},
         "",
         "lgc/RM.0: ",
         nullptr},
        {"OBJECT past its offsets", {}, "", "OBJECT: ", nullptr},
        {"WORDS.TOK past its offsets", {{"words 2", many_words}}, "", "WORDS.TOK: ", nullptr},
        {"upper case word",
         {{"words 2", "Door"}},
         "",
         ": words 2: \"Door\": the parser never",
         nullptr},
        {"word with a byte >= 0x80",
         {{"words 2", "t\u00fcr"}},
         "",
         ": words 2: \"t\u00fcr\": the parser never matches",
         nullptr},
        {"word starting with a digit",
         {{"words 2", "1st"}},
         "",
         "the parser never matches",
         nullptr},
        {"empty word", {{"words 2", "look || see"}}, "", ": words 2: an empty word\n", nullptr},
        {"word in two groups",
         {{"words 2", "looka | the"}},
         "",
         ": words 2: \"the\" is also in group 0\n",
         nullptr},
        {"second entry for a text",
         {},
         "\nmsgctxt \"object 1\"\nmsgid \"x\"\nmsgstr \"y\"\n",
         ": object 1: a second entry for this text\n",
         nullptr},
        {"malformed logic",
         {{"logic 1 message 1", "x"}},
         "",
         "lgc/RM.1: malformed (",
         [] {
             testsupport::write_file("lgc/RM.1", {0x30, 0x00, 0x00});
         }},
        {"malformed OBJECT",
         {{"object 1", "x"}},
         "",
         "OBJECT: malformed (",
         [] {
             testsupport::write_file("OBJECT", {0x05, 0x00});
         }},
        {"malformed WORDS.TOK",
         {{"words 2", "x"}},
         "",
         "WORDS.TOK: malformed (",
         [] { testsupport::write_file("WORDS.TOK", Bytes(60, 0)); }},
        {"another charset", {}, "", "the catalogue is in ISO-8859-1; convert it to UTF-8", nullptr},
    };
    for (const auto& c : cases) {
        testsupport::WorkDir dir;
        testsupport::write_game_files(dir.path, testsupport::text_game({}));
        std::map<std::string, std::string> translations = c.translations;
        // Seven names of 9500 bytes make 66,500, past the 65,535 that a 16-bit offset can hold.
        // Each name repeats its own letter, 'b' to 'h', so no two are equal.
        if (std::string(c.what) == "OBJECT past its offsets") {
            for (int i = 1; i < 8; ++i) {
                translations["object " + std::to_string(i)] = std::string(9500, 'a' + i);
            }
        }
        std::string catalogue = translated(exported(), translations) + c.appended;
        if (std::string(c.what) == "another charset") {
            // 13 is the length of "charset=UTF-8". The header must contain that text, or `replace`
            // throws.
            catalogue.replace(catalogue.find("charset=UTF-8"), 13, "charset=ISO-8859-1");
        }
        // Comes after the export, which needs an intact game, and before the snapshot, so that the
        // damaged bytes are the ones import has to leave in place.
        if (c.damage) c.damage();
        const GameFiles before = game_files_here();
        const Outcome outcome = import(catalogue);
        EXPECT_EQ(outcome.status, 1) << c.what;
        EXPECT_NE(outcome.errors.find(c.expected), std::string::npos) << c.what << ":\n"
                                                                      << outcome.errors;
        EXPECT_NE(outcome.errors.find("Nothing was written; the game's files are as they were.\n"),
                  std::string::npos)
            << c.what;
        EXPECT_EQ(game_files_here(), before) << c.what;
    }
}

TEST(Import, AFailedWriteLeavesEveryFileWhole) {
    testsupport::WorkDir dir;
    const GameFiles game = testsupport::text_game({});
    testsupport::write_game_files(dir.path, game);
    // The temporary name of one file is taken by a folder that cannot be removed.
    testsupport::write_text("view/VIEW.1.agitext-new/inside", "x");
    const Outcome outcome = import(
        translated(exported(), {{"logic 0 message 1", "Neu"}, {"view 1 description", "Neu"}}));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.errors.find("Nothing was written"), std::string::npos) << outcome.errors;
    // The blocking folder is not part of `game`, so it has to go before the comparison.
    fs::remove_all("view/VIEW.1.agitext-new");
    EXPECT_EQ(game_files_here(), game);
}

}  // namespace
}  // namespace agitexttest
