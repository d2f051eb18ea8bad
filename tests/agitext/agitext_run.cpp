/*
 * Runs agitext inside the test process and edits its catalogues the way a translator or gettext
 * would. Both editing helpers parse the text with po::read_po, change entries in place and write
 * them back with po::write_po. A parse failure is recorded against the test, but the helper still
 * goes on and returns text.
 */
#include "tests/agitext/agitext_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "agitext/run.h"
#include "po/catalogue.h"
#include "tests/support/files.h"

namespace agitexttest {

Outcome run_agitext(const std::vector<std::string>& args) {
    // Both captures must begin before the run, and each is ended by fetching its text below, which
    // puts the stream back.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = agitext::run_agitext(args);
    std::string output = testing::internal::GetCapturedStdout();
    return {status, output, testing::internal::GetCapturedStderr()};
}

std::string translated(const std::string& catalogue,
                       const std::map<std::string, std::string>& translations,
                       const std::vector<std::string>& fuzzy) {
    po::ReadResult read = po::read_po(catalogue);
    EXPECT_TRUE(read.ok) << read.error_line << ": " << read.error;
    for (po::Entry& entry : read.catalogue.entries) {
        // The header entry has no context, so it is passed over and keeps its fields.
        if (!entry.context) continue;
        const auto found = translations.find(*entry.context);
        // A key that matches no context is ignored without an error, so a mistyped one just leaves
        // its entry untranslated.
        if (found != translations.end()) entry.translations = {found->second};
        if (std::find(fuzzy.begin(), fuzzy.end(), *entry.context) != fuzzy.end()) {
            entry.flags.push_back("fuzzy");
        }
    }
    return po::write_po(read.catalogue);
}

std::string copied_through(const std::string& catalogue) {
    po::ReadResult read = po::read_po(catalogue);
    EXPECT_TRUE(read.ok) << read.error_line << ": " << read.error;
    for (po::Entry& entry : read.catalogue.entries) {
        // The header's msgid is empty, so copying it would wipe out the header's fields, the
        // charset among them.
        if (entry.context) entry.translations = {entry.id};
    }
    return po::write_po(read.catalogue);
}

GameFiles game_files_here() {
    GameFiles files = testsupport::read_tree(".");
    // Catalogues lie in the same folder as the game, and dropping them lets a test compare game
    // files before and after an import.
    std::erase_if(files, [](const auto& file) {
        const std::string& name = file.first;
        return name.ends_with(".po") || name.ends_with(".pot");
    });
    return files;
}

}  // namespace agitexttest
