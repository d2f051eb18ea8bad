// The built Tollisend run as a program, the same way on every system the tools build for (under
// Wine for the Windows build): exit statuses of the usage cases, a failed write, and titles in
// other scripts reaching the GD3 tag as the same UTF-16 code units.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "converter/messages.h"
#include "platform/documentation.h"
#include "tests/converter/support/converter_run.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

using convertertest::Bytes;
using convertertest::split_vgm;
using testsupport::ProgramRun;
using testsupport::read_file;
using testsupport::run_program;
using testsupport::WorkDir;
using testsupport::write_file;

// A GAL file that is nothing but its length word, 0. Its size equals the word plus 2, so the
// converter takes it for GAL, and it gives one tick of sound.
const Bytes kGalSound = {0x00, 0x00};

// Low byte first, with no byte order mark and no closing zero: u"Ga" becomes 47 00 61 00. A
// surrogate pair is two units and so gives four bytes.
Bytes utf16le(const std::u16string& text) {
    Bytes bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// The first text of a GD3 tag (the title): its units up to the zero unit that ends it.
std::u16string title_in_tag(const Bytes& tag) {
    std::u16string title;
    // The 12 bytes before the title are the tag's magic, version and length. Testing at + 1 keeps
    // both bytes of a unit inside the tag, so a shorter tag gives an empty title.
    for (std::size_t at = 12; at + 1 < tag.size(); at += 2) {
        const char16_t unit = static_cast<char16_t>(tag[at] | (tag[at + 1] << 8));
        // The other GD3 texts follow directly behind this zero unit and would be joined to the
        // title without the break.
        if (unit == 0) break;
        title.push_back(unit);
    }
    return title;
}

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string output;
    std::string errors;
};

// Beside another argument, --help is reported as unknown, and after --title it is taken as the
// title, which leaves no file names. The status is 1 in all seven cases.
TEST(TollisendProgram, UsageCasesEndWithStatusOne) {
    const UsageCase cases[] = {
        {"no arguments", {}, converter::kUsageText, ""},
        {"one file name", {"in.gal"}, converter::kUsageText, ""},
        {"--help beside a file name",
         {"--help", "in.gal"},
         converter::kUsageText,
         "--help: unknown argument; ignoring.\n"},
        {"--version beside --help",
         {"--version", "--help"},
         converter::kUsageText,
         "--version: unknown argument; ignoring.\n--help: unknown argument; ignoring.\n"},
        {"-h", {"-h"}, converter::kUsageText, "-h: unknown argument; ignoring.\n"},
        {"--title --help", {"--title", "--help"}, converter::kUsageText, ""},
        {"three file names",
         {"in.gal", "out.vgm", "third"},
         "",
         "More than two filenames specified; exiting.\n"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        write_file("in.gal", kGalSound);
        const ProgramRun run = run_program(TOLLISEND_PATH, c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, testsupport::with_system_line_ends(c.output));
        EXPECT_EQ(run.errors, testsupport::with_system_line_ends(c.errors));
        // The last case names out.vgm as its second file, so this also shows that a third name
        // stops the run before any conversion.
        EXPECT_FALSE(std::filesystem::exists("out.vgm"));
    }
}

// The same usage text as in the cases above, but asked for with --help alone: status 0, and the
// documentation line follows it.
TEST(TollisendProgram, HelpIsTheUsageTextAndWhereTheDocumentationIsOnStandardOutput) {
    WorkDir dir;
    const ProgramRun run = run_program(TOLLISEND_PATH, {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              testsupport::with_system_line_ends(std::string(converter::kUsageText) +
                                                 platform::documentation_line("Tollisend")));
    EXPECT_EQ(run.errors, "");
}

TEST(TollisendProgram, WritesTheFileWithStatusZero) {
    WorkDir dir;
    write_file("in.gal", kGalSound);
    const ProgramRun run = run_program(TOLLISEND_PATH, {"in.gal", "out.vgm", "--loop"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    // One tick is 2,422 samples, 0x0976, sent low byte first after 0x61; 0x66 ends the commands.
    // With --loop no closing silence stands between them.
    EXPECT_EQ(split_vgm(read_file("out.vgm")).commands, (Bytes{0x61, 0x76, 0x09, 0x66}));
}

TEST(TollisendProgram, OutputThatCannotBeCreatedGivesStatusOne) {
    WorkDir dir;
    write_file("in.gal", kGalSound);
    const ProgramRun run = run_program(TOLLISEND_PATH, {"in.gal", "missing/out.vgm"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("missing/out.vgm"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

// count is the number of copies, not of bytes: 101 copies of a three-byte character are 303 bytes,
// but 101 UTF-16 units.
std::string repeated(const std::string& text, std::size_t count) {
    std::string all;
    for (std::size_t i = 0; i < count; ++i) all += text;
    return all;
}

struct TitleCase {
    const char* name;
    std::string utf8;
    std::u16string units;
};

// UTF-8 here is what the test hands the program; on Windows it reaches the program as its
// UTF-16 command line.
TEST(TollisendProgram, TitlesReachTheTagAsTheSameUtf16Units) {
    const std::string note = "\xF0\x9F\x8E\xB5";  // U+1F3B5, a surrogate pair in UTF-16
    // The tag keeps at most 100 units of the title and does not cut a pair in half. 99 b's and the
    // note would be 101 units, so the whole note goes; 98 c's and the note are exactly 100, so
    // just the final c goes.
    const TitleCase cases[] = {
        {"Japanese", "\xE3\x83\x89\xE3\x83\xA9\xE3\x82\xB4\xE3\x83\xB3\xE3\x81\xAE\xE5\x9F\x8E",
         u"\u30C9\u30E9\u30B4\u30F3\u306E\u57CE"},
        {"Polish",
         "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84",
         u"Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144"},
        {"French", "Ch\xC3\xA2teau \xC3\xA0 l'\xC3\xA9t\xC3\xA9",
         u"Ch\u00E2teau \u00E0 l'\u00E9t\u00E9"},
        {"cut at 100 units", repeated("\xE3\x81\xAE", 101), std::u16string(100, u'\u306E')},
        {"pair that would end past 100 units", std::string(99, 'b') + note,
         std::u16string(99, u'b')},
        {"pair that ends at 100 units", std::string(98, 'c') + note + "c",
         std::u16string(98, u'c') + u"\U0001F3B5"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        write_file("in.gal", kGalSound);
        // Without this file the program ignores a title from the command line, says so on standard
        // error and writes no tag.
        write_file("GD3.inf", utf16le(u"Game\r\n"));
        const ProgramRun run =
            run_program(TOLLISEND_PATH, {"in.gal", "out.vgm", "--title", c.utf8});
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(title_in_tag(split_vgm(read_file("out.vgm")).tag), c.units);
    }
}

}  // namespace
