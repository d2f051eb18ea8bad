// Catalogues made or changed by gettext's own programs (Debian's gettext package).
#include <gtest/gtest.h>

#include <string>

#include "tests/agitext/agitext_run.h"
#include "tests/support/files.h"
#include "tests/support/logic_builder.h"
#include "tests/support/text_game.h"
#include "tests/support/work_dir.h"

namespace agitexttest {
namespace {

// Bytes are taken over unchanged, with no conversion of line ends or characters.
std::string read_text(const std::string& name) {
    const testsupport::Bytes bytes = testsupport::read_file(name);
    return std::string(bytes.begin(), bytes.end());
}

// Runs one of gettext's programs through the shell. A failure is recorded with the command and its
// error output, but the test goes on, since callers here do not look at the returned status.
int gettext(const std::string& command) {
    std::string errors;
    const int status = testsupport::run_command(command, &errors);
    EXPECT_EQ(status, 0) << command << "\n" << errors;
    return status;
}

// Import changes the game files in the current directory in place, so a test that imports twice
// has to restore them in between.
Outcome import(const std::string& catalogue) {
    return run_agitext({"import", catalogue});
}

TEST(Gettext, TemplatePassesMsgfmtAndMsgenRoundTripsByteForByte) {
    testsupport::WorkDir dir;
    const GameFiles game = testsupport::text_game({.messages = 40, .seed = 11});
    testsupport::write_game_files(dir.path, game);
    ASSERT_EQ(run_agitext({"export"}).status, 0);
    gettext("msgfmt --check -o /dev/null messages.pot");
    // msgen fills each msgstr with its msgid, so importing the result should put back the very
    // texts that were exported.
    gettext("msgen messages.pot -o en.po");
    const Outcome outcome = import("en.po");
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    // Without this check the comparison below would also pass if import had left the files alone.
    // It is meant to compare files that were really built again.
    EXPECT_EQ(outcome.errors.find("0 files rewritten"), std::string::npos);
    EXPECT_EQ(game_files_here(), game);
    gettext("msgfmt --check -o /dev/null en.po");
}

TEST(Gettext, RewrappedMergedAndInitialisedCataloguesImport) {
    testsupport::WorkDir dir;
    testsupport::write_game_files(dir.path, testsupport::text_game({.seed = 12}));
    ASSERT_EQ(run_agitext({"export"}).status, 0);
    // Two entries are translated, which is the count expected from the imports below. The first
    // has a line break, quotes, a backslash and a tab, so escaping has to survive gettext's own
    // rewriting.
    testsupport::write_text("de.po", translated(read_text("messages.pot"),
                                                {{"logic 0 message 1",
                                                  "Eine lange \u00dcbersetzung, die msgcat auf "
                                                  "mehrere Zeilen umbricht.\nZweite Zeile mit "
                                                  "\"Zitat\" und \\ und \t."},
                                                 {"object 1", "Schl\u00fcssel"}}));
    // msgcat rewraps every string to 20 columns; msginit makes a fresh catalogue from the
    // template; msgmerge brings the translations over to a new template of the game, which has
    // gained a logic.
    gettext("msgcat -w 20 de.po -o wrapped.po");
    // This catalogue is made before logic 9 exists, so it is later imported into a game that has
    // more texts than it lists.
    gettext("msginit --no-translator -l de_DE.UTF-8 -i messages.pot -o init.po");
    testsupport::write_file("lgc/RM.9", testsupport::sample_logic(5, 99, true));
    ASSERT_EQ(run_agitext({"export", "-o", "new.pot"}).status, 0);
    gettext("msgmerge -q de.po new.pot -o merged.po");
    // The snapshot has to come after the new logic is added and before the first import, because
    // it is both the expected result for init.po and the starting point for the others.
    const GameFiles original = game_files_here();

    const Outcome initialised = import("init.po");
    EXPECT_EQ(initialised.status, 0) << initialised.errors;
    EXPECT_NE(initialised.errors.find("0 entries translated"), std::string::npos);
    // Entries with an empty msgstr leave the game's own text in place, so a fresh catalogue
    // changes nothing.
    EXPECT_EQ(game_files_here(), original);

    ASSERT_EQ(import("de.po").status, 0);
    // The import of de.po sets the reference. The rewrapped and merged catalogues carry the same
    // two translations and must lead to the same files.
    const GameFiles translated_game = game_files_here();
    EXPECT_NE(translated_game, original);
    for (const char* catalogue : {"wrapped.po", "merged.po"}) {
        // The previous import has already translated the game, so it is put back first. Otherwise
        // a catalogue that did nothing would still match the reference.
        testsupport::write_game_files(".", original);
        const Outcome outcome = import(catalogue);
        EXPECT_EQ(outcome.status, 0) << catalogue << outcome.errors;
        EXPECT_NE(outcome.errors.find("2 entries translated, "), std::string::npos)
            << catalogue << outcome.errors;
        EXPECT_EQ(game_files_here(), translated_game) << catalogue;
    }
}

}  // namespace
}  // namespace agitexttest
