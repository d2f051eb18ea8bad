// The GD3 tag: the UTF-16LE reader of GD3.inf, its case-insensitive lookup, and the title as
// UTF-8 with an ISO 8859-1 fallback.
#include "converter/gd3.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/converter/support/converter_run.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

using convertertest::Bytes;
using convertertest::run_in_process;
using convertertest::split_vgm;
using convertertest::u32_at;
using testsupport::read_file;
using testsupport::WorkDir;
using testsupport::write_file;

// Writes each code unit low byte first, after an optional FF FE mark. Units are copied unchecked,
// so zero units and lone surrogates reach the reader exactly as a test spells them.
Bytes utf16le(const std::u16string& text, bool bom = false) {
    Bytes bytes;
    if (bom) {
        bytes.push_back(0xFF);
        bytes.push_back(0xFE);
    }
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

// Widens each char on its own, which is right for ASCII only: where char is signed, 0xE9 would
// become 0xFFE9. The callers pass decimal digits.
std::u16string ascii16(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The fields of a tag's bytes (after the 12-byte head), split at the zero units.
std::vector<std::u16string> tag_fields(const Bytes& tag) {
    // Starts with one open field, so the first unit has somewhere to go.
    std::vector<std::u16string> fields(1);
    // The bound needs both bytes of a unit, and it also copes with an empty tag: the loop does not
    // run and the result has no fields, which the callers' check for 11 fields then reports.
    for (std::size_t at = 12; at + 1 < tag.size(); at += 2) {
        const char16_t unit = static_cast<char16_t>(tag[at] | (tag[at + 1] << 8));
        if (unit == 0) {
            fields.emplace_back();
        } else {
            fields.back().push_back(unit);
        }
    }
    // Every zero unit closes a field and opens another, so 11 terminators leave 12 entries, the
    // last one empty. Text after the last terminator would be dropped here too, so a missing final
    // terminator shows up as a count one short.
    fields.pop_back();
    return fields;
}

// Converts the length-word-only GAL file with the given title inside the current folder.
convertertest::VgmFile convert_with_title(const std::string& title, std::string* errors = nullptr) {
    write_file("in.gal", {0x00, 0x00});
    // With no earlier output left behind, the bytes read below can only come from this run.
    // remove() just returns false if the file does not exist.
    std::filesystem::remove("out.vgm");
    const auto result = run_in_process({"in.gal", "out.vgm", "--title", title});
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    // After a failed run the function therefore still goes on to read out.vgm.
    EXPECT_EQ(result.status, 0);
    if (errors) *errors = result.err;
    return split_vgm(read_file("out.vgm"));
}

// --- The tag as laid out ---------------------------------------------------------------

TEST(Gd3Run, ThreeCharacterTitleAndEmptyGd3InfGiveThe40ByteTag) {
    WorkDir dir;
    write_file("GD3.inf", {});
    std::string errors;
    const auto vgm = convert_with_title("abc", &errors);
    EXPECT_EQ(errors, "");
    // Twelve bytes of head, then 3 title units and 11 terminators: 14 units or 28 bytes, the value
    // of the length word. Both numbers in the head are little-endian.
    const Bytes expected_tag = {'G', 'd', '3', ' ', 0x00, 0x01, 0x00, 0x00, 28, 0, 0, 0, 'a', 0,
                                'b', 0,   'c', 0,   0,    0,    0,    0,    0,  0, 0, 0, 0,   0,
                                0,   0,   0,   0,   0,    0,    0,    0,    0,  0, 0, 0};
    ASSERT_EQ(expected_tag.size(), 40u);
    EXPECT_EQ(vgm.tag, expected_tag);
    // Header offsets count from their own position. The tag starts at 0x40 + commands, so the word
    // at 0x14 holds that less 0x14, which is commands + 0x2C; the word at 0x04 is the file size
    // less 4.
    EXPECT_EQ(u32_at(vgm.header, 0x14), vgm.commands.size() + 0x2C);
    EXPECT_EQ(u32_at(vgm.header, 0x04), 64 + vgm.commands.size() + 40 - 4);
}

// The missing file is only worth a message: the helper still expects status 0, and the music is
// converted as usual.
TEST(Gd3Run, TitleWithoutGd3InfGivesTheMessageAndNoTag) {
    WorkDir dir;
    std::string errors;
    const auto vgm = convert_with_title("abc", &errors);
    EXPECT_EQ(errors, "GD3.INF not found => Ignoring titles given on the command line.\n");
    EXPECT_TRUE(vgm.tag.empty());
    // 0x66 ends the VGM commands. Finding it last, together with a zero offset at 0x14, shows that
    // the file stops there without a partial tag.
    EXPECT_EQ(vgm.commands.back(), 0x66);
    EXPECT_EQ(u32_at(vgm.header, 0x14), 0u);
}

// Runs the converter directly, since convert_with_title always passes --title. GD3.inf alone does
// not ask for a tag.
TEST(Gd3Run, Gd3InfWithoutTitleGivesNoTagAndNoMessage) {
    WorkDir dir;
    write_file("GD3.inf", utf16le(u"Game\r\n"));
    write_file("in.gal", {0x00, 0x00});
    const auto result = run_in_process({"in.gal", "out.vgm"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const Bytes file = read_file("out.vgm");
    // The 64-byte header and 12 bytes of commands; a tag would add at least 34 bytes.
    EXPECT_EQ(file.size(), 76u);
    EXPECT_EQ(u32_at(file, 0x14), 0u);
}

// Both files are missing, so the order of the two lines shows that GD3.inf is looked up before the
// input is opened. Status 1 comes from the input, as the first message alone leaves the status at
// 0.
TEST(Gd3Run, MessageComesBeforeInputErrors) {
    WorkDir dir;
    const auto result = run_in_process({"missing.snd", "out.vgm", "--title", "x"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "GD3.INF not found => Ignoring titles given on the command line.\n"
              "missing.snd: No such file or directory\n");
}

// Slot 0 takes the title and slot 1 stays empty, as no line feeds it, so line n of GD3.inf lands
// in slot n + 1. The tenth and eleventh lines have no slot.
TEST(Gd3Run, NineLinesFillSlotsTwoToTen) {
    WorkDir dir;
    write_file("GD3.inf", utf16le(u"Game\r\nSpiel\r\nSystem\r\nSystème\r\nAuthor\r\nAutor\r\n"
                                  u"1987\r\nRipper\r\nNotes\r\nIgnored\r\nAlso ignored\r\n",
                                  true));
    const auto vgm = convert_with_title("Main theme");
    const auto fields = tag_fields(vgm.tag);
    ASSERT_EQ(fields.size(), 11u);
    EXPECT_EQ(fields[0], u"Main theme");
    EXPECT_EQ(fields[1], u"");
    EXPECT_EQ(fields[2], u"Game");
    EXPECT_EQ(fields[3], u"Spiel");
    EXPECT_EQ(fields[4], u"System");
    EXPECT_EQ(fields[5], u"Système");
    EXPECT_EQ(fields[6], u"Author");
    EXPECT_EQ(fields[7], u"Autor");
    EXPECT_EQ(fields[8], u"1987");
    EXPECT_EQ(fields[9], u"Ripper");
    EXPECT_EQ(fields[10], u"Notes");
    // The length word leaves out the 12-byte head, while the end-of-file offset in the header
    // counts the whole tag.
    EXPECT_EQ(u32_at(vgm.tag, 8), vgm.tag.size() - 12);
    EXPECT_EQ(u32_at(vgm.header, 0x04), 64 + vgm.commands.size() + vgm.tag.size() - 4);
}

TEST(Gd3Run, LongestTagIs2016Bytes) {
    WorkDir dir;
    // No line ends: each of the nine reads takes 99 units.
    write_file("GD3.inf", utf16le(std::u16string(9 * 99 + 50, u'x')));
    const auto vgm = convert_with_title(std::string(150, 't'));
    // The title is cut to 100 units and nine reads of 99 give 891; with 11 terminators that makes
    // 1,002 units, or 2,004 bytes, plus the head of 12. The last 50 units of GD3.inf are not read.
    EXPECT_EQ(vgm.tag.size(), 2016u);
}

// --- Reading GD3.inf ---------------------------------------------------------------------

converter::Gd3Fields fields_of(const Bytes& file) {
    // Runs both reading steps, bytes to units and units to slots, without touching the disk. The
    // first line of the input is at index 2 of the result.
    return converter::gd3_fields_from_units(converter::gd3_units(file));
}

TEST(Gd3Inf, LineOf120CharactersSpillsIntoTheNextField) {
    const std::u16string long_line(120, u'a');
    const auto fields = fields_of(utf16le(long_line + u"\r\nNext\r\n"));
    // A read stops after 99 units even inside a line, and the next one carries on from there: 120
    // = 99 + 21. The second read reaches the line end, so "Next" starts a fresh slot.
    EXPECT_EQ(fields[2], std::u16string(99, u'a'));
    EXPECT_EQ(fields[3], std::u16string(21, u'a'));
    EXPECT_EQ(fields[4], u"Next");
    EXPECT_EQ(fields[5], u"");
}

// The 99 characters use up the whole read. The next read finds only the line end and yields an
// empty slot, which pushes "Next" one slot further.
TEST(Gd3Inf, LineOfExactly99CharactersLeavesItsLineEndForTheNextField) {
    const auto fields = fields_of(utf16le(std::u16string(99, u'b') + u"\r\nNext\r\n"));
    EXPECT_EQ(fields[2], std::u16string(99, u'b'));
    EXPECT_EQ(fields[3], u"");
    EXPECT_EQ(fields[4], u"Next");
}

// With CR and LF the line has 100 units, yet one read takes it all. The CR does not count towards
// the 99 here; if it did, the LF would be left over and fields[3] would be empty.
TEST(Gd3Inf, LineOf98CharactersTakesItsLineEnd) {
    const auto fields = fields_of(utf16le(std::u16string(98, u'c') + u"\r\nNext\r\n"));
    EXPECT_EQ(fields[2], std::u16string(98, u'c'));
    EXPECT_EQ(fields[3], u"Next");
}

TEST(Gd3Inf, CarriageReturnsAndLineFeedsAreRemoved) {
    // Only LF ends a line. A CR inside a word, doubled before the LF or at the start of a line
    // simply drops out, so "Tw\ro" gives "Two" and not two slots.
    const auto fields = fields_of(utf16le(u"One\r\nTw\ro\nThree\r\r\nFour\n\rFive"));
    EXPECT_EQ(fields[2], u"One");
    EXPECT_EQ(fields[3], u"Two");
    EXPECT_EQ(fields[4], u"Three");
    EXPECT_EQ(fields[5], u"Four");
    EXPECT_EQ(fields[6], u"Five");  // the lone CR starts the line and is removed
}

TEST(Gd3Inf, LastLineWithoutLineEndIsReadWhole) {
    const auto fields = fields_of(utf16le(u"Game\nSpiel"));
    EXPECT_EQ(fields[2], u"Game");
    EXPECT_EQ(fields[3], u"Spiel");
    for (std::size_t slot = 4; slot < 11; ++slot) EXPECT_EQ(fields[slot], u"");
}

TEST(Gd3Inf, LinesAfterTheNinthAreIgnored) {
    std::u16string text;
    for (int line = 1; line <= 12; ++line) text += ascii16(std::to_string(line)) + u"\n";
    const auto fields = fields_of(utf16le(text));
    for (std::size_t slot = 2; slot < 11; ++slot) {
        EXPECT_EQ(fields[slot], ascii16(std::to_string(slot - 1)));
    }
}

TEST(Gd3Inf, ByteOrderMarkIsSkippedOnlyAtTheStart) {
    // One mark is dropped at the start; the same unit further in is ordinary text.
    EXPECT_EQ(converter::gd3_units(utf16le(u"A\uFEFFB", true)), u"A\uFEFFB");
    // The bytes FE FF are not taken as a sign of big-endian text: they are read low byte first as
    // the unit 0xFFFE and kept, and the rest is not swapped.
    EXPECT_EQ(converter::gd3_units(Bytes{0xFE, 0xFF, 'A', 0}), u"\uFFFEA");
}

TEST(Gd3Inf, OddLastByteIsIgnored) {
    EXPECT_EQ(converter::gd3_units(Bytes{'A', 0, 'B'}), u"A");
    EXPECT_EQ(converter::gd3_units(Bytes{'A'}), u"");
    // Half a byte order mark is just an odd last byte. With the full mark, as in the next case,
    // the mark is skipped first and the lone 'Z' is then dropped.
    EXPECT_EQ(converter::gd3_units(Bytes{0xFF}), u"");
    EXPECT_EQ(converter::gd3_units(Bytes{0xFF, 0xFE, 'Z'}), u"");
    EXPECT_EQ(converter::gd3_units(Bytes{}), u"");
}

TEST(Gd3Inf, UnpairedSurrogatesAreKept) {
    // In units: D800, x, DC00, LF, D83D, DE00. The reader neither rejects nor replaces surrogates,
    // whether they are alone, as in the first line, or paired, as in the second.
    const Bytes file = {0x00, 0xD8, 'x', 0, 0x00, 0xDC, '\n', 0, 0x3D, 0xD8, 0x00, 0xDE};
    const auto fields = fields_of(file);
    EXPECT_EQ(fields[2], (std::u16string{0xD800, u'x', 0xDC00}));
    EXPECT_EQ(fields[3], (std::u16string{0xD83D, 0xDE00}));
}

// A slot is a wide string: a zero unit read from GD3.inf ends its text (the rest of that read
// is lost, not carried on), so no field of the tag holds a zero and the tag keeps its 11 fields.
TEST(Gd3Inf, ZeroUnitEndsTheSlotText) {
    // The explicit length of 20 is needed because a string built from the bare literal would stop
    // at its first zero.
    const auto fields = fields_of(utf16le(std::u16string(u"Ga\0me\nSpiel\n\0\nAuthor", 20)));
    EXPECT_EQ(fields[2], u"Ga");
    EXPECT_EQ(fields[3], u"Spiel");
    EXPECT_EQ(fields[4], u"");
    EXPECT_EQ(fields[5], u"Author");
    // The zero counts towards the 99 units: the first read takes 50 a, the zero and 48 b, and
    // those 48 are lost. The remaining 69 - 48 = 21 b go to the next slot.
    const auto spill =
        fields_of(utf16le(std::u16string(50, u'a') + u'\0' + std::u16string(69, u'b') + u"\nNext"));
    EXPECT_EQ(spill[2], std::u16string(50, u'a'));
    EXPECT_EQ(spill[3], std::u16string(21, u'b'));
    EXPECT_EQ(spill[4], u"Next");
}

TEST(Gd3Run, Gd3InfOfOddLengthIsReadWithoutItsLastByte) {
    WorkDir dir;
    Bytes file = utf16le(u"Game\r\nSpiel");
    file.push_back('!');
    write_file("GD3.inf", file);
    const auto fields = tag_fields(convert_with_title("T").tag);
    ASSERT_EQ(fields.size(), 11u);
    EXPECT_EQ(fields[2], u"Game");
    EXPECT_EQ(fields[3], u"Spiel");
    EXPECT_EQ(fields[4], u"");
}

// A single byte holds no unit, so the tag has the same size as with an empty GD3.inf. The file
// still counts as found; otherwise there would be no tag at all.
TEST(Gd3Run, Gd3InfOfOneByteGivesEmptyFields) {
    WorkDir dir;
    write_file("GD3.inf", {0x41});
    const auto vgm = convert_with_title("abc");
    EXPECT_EQ(vgm.tag.size(), 40u);
}

// --- Finding GD3.inf ---------------------------------------------------------------------

TEST(Gd3Lookup, UpperCaseSpellingOfTheHelpTextIsFound) {
    WorkDir dir;
    write_file("GD3.INF", utf16le(u"Upper\n"));
    // The result is the name as spelled in the folder, so it can be opened on a case-sensitive
    // file system.
    EXPECT_EQ(converter::find_gd3_file(), "GD3.INF");
    const auto fields = tag_fields(convert_with_title("T").tag);
    ASSERT_EQ(fields.size(), 11u);
    EXPECT_EQ(fields[2], u"Upper");
}

// Upper case sorts before lower case bytewise, so GD3.INF < Gd3.Inf < gd3.inf. The files are added
// from last to first, and each new one must take over. GD3.inf then wins although GD3.INF sorts
// before it. The test needs a file system that keeps these names apart.
TEST(Gd3Lookup, ExactNameComesFirstThenTheBytewiseFirstMatch) {
    WorkDir dir;
    write_file("gd3.inf", utf16le(u"lower\n"));
    write_file("Gd3.Inf", utf16le(u"mixed\n"));
    EXPECT_EQ(converter::find_gd3_file(), "Gd3.Inf");
    write_file("GD3.INF", utf16le(u"upper\n"));
    EXPECT_EQ(converter::find_gd3_file(), "GD3.INF");
    write_file("GD3.inf", utf16le(u"exact\n"));
    EXPECT_EQ(converter::find_gd3_file(), "GD3.inf");
    EXPECT_EQ(tag_fields(convert_with_title("T").tag).at(2), u"exact");
}

TEST(Gd3Lookup, OtherNamesAreNotTaken) {
    WorkDir dir;
    write_file("GD3.inf.bak", {});
    write_file("xGD3.inf", {});
    write_file("GD3inf", {});
    EXPECT_FALSE(converter::find_gd3_file().has_value());
}

// --- The title -----------------------------------------------------------------------------

TEST(Gd3Title, Utf8IsDecoded) {
    EXPECT_EQ(converter::title_units("\xC3\x89t\xC3\xA9"), u"\u00C9t\u00E9");
    EXPECT_EQ(converter::title_units("\xE2\x82\xAC 5"), u"\u20AC 5");
    EXPECT_EQ(converter::title_units("\xE3\x83\x86\xE3\x83\xBC\xE3\x83\x9E"),
              u"\u30C6\u30FC\u30DE");
    // Four-byte sequences become surrogate pairs: U+1F3B5 less 0x10000 is 0xF3B5, whose upper bits
    // 0x3C give D83C and whose low ten bits 0x3B5 give DFB5. The next case is the highest code
    // point, U+10FFFF.
    EXPECT_EQ(converter::title_units("\xF0\x9F\x8E\xB5"), (std::u16string{0xD83C, 0xDFB5}));
    EXPECT_EQ(converter::title_units("\xF4\x8F\xBF\xBF"), (std::u16string{0xDBFF, 0xDFFF}));
}

// The fallback works byte by byte and not on the title as a whole: each byte that starts no valid
// sequence becomes the unit of the same value, and decoding resumes at the next byte.
TEST(Gd3Title, BytesOutsideValidUtf8AreIso8859_1) {
    EXPECT_EQ(converter::title_units("\xE9"), u"\u00E9");
    EXPECT_EQ(converter::title_units("caf\xE9!"), u"caf\u00E9!");
    // Overlong forms, surrogates, values above U+10FFFF and cut sequences are not valid UTF-8.
    EXPECT_EQ(converter::title_units("\xC0\x80"), u"\u00C0\u0080");
    EXPECT_EQ(converter::title_units("\xE0\x80\xAF"), u"\u00E0\u0080\u00AF");
    EXPECT_EQ(converter::title_units("\xED\xA0\x80"), u"\u00ED\u00A0\u0080");
    EXPECT_EQ(converter::title_units("\xF4\x90\x80\x80"), u"\u00F4\u0090\u0080\u0080");
    EXPECT_EQ(converter::title_units("\xE2\x82"), u"\u00E2\u0082");
    EXPECT_EQ(converter::title_units("\xE2\x82x"), u"\u00E2\u0082x");
    // A stray byte does not spoil what follows: 0x80 stands for itself, and C3 A9 is still decoded
    // as one character.
    EXPECT_EQ(converter::title_units("\x80\xC3\xA9"), u"\u0080\u00E9");
    EXPECT_EQ(converter::title_units("\xFF\xFE"), u"\u00FF\u00FE");
}

// The limit counts UTF-16 units, not bytes: 120 accents are 240 bytes of UTF-8, and 100 of them
// are kept.
TEST(Gd3Title, CutAfter100UnitsWithoutSplittingASurrogatePair) {
    EXPECT_EQ(converter::title_units(std::string(150, 'a')), std::u16string(100, u'a'));
    EXPECT_EQ(converter::title_units(std::string(100, 'a')), std::u16string(100, u'a'));
    std::string accents;
    for (int i = 0; i < 120; ++i) accents += "\xC3\xA9";
    EXPECT_EQ(converter::title_units(accents), std::u16string(100, u'\u00E9'));
    const std::string emoji = "\xF0\x9F\x8E\xB5";
    // The pair would fill units 100 and 101, so it is dropped whole and 99 units remain. After 98
    // letters it just fits, and only the "z" is cut.
    EXPECT_EQ(converter::title_units(std::string(99, 'a') + emoji), std::u16string(99, u'a'));
    EXPECT_EQ(converter::title_units(std::string(98, 'a') + emoji + "z"),
              (std::u16string(98, u'a') + std::u16string{0xD83C, 0xDFB5}));
}

// Unlike the lines of GD3.inf, the title is not split or stripped at CR and LF.
TEST(Gd3Title, LineEndsInTheTitleAreKept) {
    EXPECT_EQ(converter::title_units("a\r\nb"), u"a\r\nb");
}

TEST(Gd3Run, Utf8TitleIsNotMojibakeInTheTag) {
    WorkDir dir;
    write_file("GD3.inf", {});
    const auto fields = tag_fields(convert_with_title("Th\xC3\xA8me \xE2\x99\xAA").tag);
    ASSERT_EQ(fields.size(), 11u);
    EXPECT_EQ(fields[0], u"Th\u00E8me \u266A");
}

TEST(Gd3Run, Latin1TitleByte) {
    WorkDir dir;
    write_file("GD3.inf", {});
    const auto fields = tag_fields(convert_with_title("\xE9").tag);
    ASSERT_EQ(fields.size(), 11u);
    EXPECT_EQ(fields[0], u"\u00E9");
}

TEST(Gd3Run, EmptyTitleStillGivesATag) {
    WorkDir dir;
    write_file("GD3.inf", {});
    const auto vgm = convert_with_title("");
    // An empty title still counts as given. The tag is the 12-byte head and 11 terminators of two
    // bytes each.
    EXPECT_EQ(vgm.tag.size(), 12u + 22u);
}

TEST(Gd3Layout, EmptyFieldsTakeTwoBytesEach) {
    converter::Gd3Fields fields;
    const Bytes tag = converter::lay_out_gd3_tag(fields);
    ASSERT_EQ(tag.size(), 34u);
    // Read as a little-endian word, so the 'G' (0x47) is the lowest byte and the space (0x20) the
    // highest.
    EXPECT_EQ(u32_at(tag, 0), 0x20336447u);  // "Gd3 "
    EXPECT_EQ(u32_at(tag, 4), 0x100u);
    EXPECT_EQ(u32_at(tag, 8), 22u);
}

}  // namespace
