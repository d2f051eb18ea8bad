// The lister run in-process on small games, one case a row: the files of the folder before the
// run, then every listing after it, standard error and the exit status.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "lister/run.h"
#include "tests/lister/game_files.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace listertest {
namespace {

namespace fs = std::filesystem;

// One row of the table. Rows use designated initializers, so they must name fields in this order;
// a field left out keeps its default, which stands for no files, no messages or status 0.
struct ListerCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    std::string name{};
    std::map<std::string, Bytes> files{};
    std::vector<std::string> folders{};
    // A link is made after the files and folders, so its name must not be among them.
    std::vector<std::pair<std::string, std::string>> links{};  // link name, target
    // The comparison is exact: a listing that the run should leave alone has to be named here too,
    // and one that must not appear is simply left out.
    std::map<std::string, std::string> listings{};  // every regular *.DRV file afterwards
    std::string errors{};
    int status = 0;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would dump the raw bytes of the struct.
void PrintTo(const ListerCase& c, std::ostream* out) {
    *out << c.name;
}

// The parentheses matter: braces would ask for a list of two elements instead of `count` zeros.
Bytes zeros(std::size_t count) {
    return Bytes(count, 0x00);
}

// The four directory files under their own names, plus `volumes`.
std::map<std::string, Bytes> game(Bytes logic, Bytes picture, Bytes view, Bytes sound,
                                  std::map<std::string, Bytes> volumes) {
    // `volumes` is a copy owned by this function, so it can be extended and returned. A directory
    // name already in it would be overwritten.
    volumes["LOGDIR"] = std::move(logic);
    volumes["PICDIR"] = std::move(picture);
    volumes["VIEWDIR"] = std::move(view);
    volumes["SNDDIR"] = std::move(sound);
    return volumes;
}

// `position` is the hexadecimal text as printed: lower case, without padding or prefix, such as
// "1a2b".
std::string unreferenced(const std::string& volume, const std::string& position) {
    return "; Unreferenced resource in " + volume + " at position $" + position + "\n";
}

std::string invalid(const std::string& volume, const std::string& position) {
    return "Invalid data in " + volume + " at position $" + position + "\n";
}

// The wording of strerror differs between systems, so the expected text is asked of the same
// library at run time instead of being spelled out.
std::string system_error(const std::string& name, int error) {
    return name + ": " + std::strerror(error) + "\n";
}

// Builds the rows in the order in which they are registered. Each row gets its own folder, so no
// row depends on another.
std::vector<ListerCase> cases() {
    const Bytes none = {};
    const Bytes empty_record = record({});
    std::vector<ListerCase> table;

    // A volume of no bytes is at its end at once: the listing is still created, with nothing in
    // it, and the status stays 0.
    table.push_back({.name = "EmptyVolumeGetsEmptyListing",
                     .files = game(none, none, none, none, {{"VOL.0", {}}}),
                     .listings = {{"VOL0.DRV", ""}}});

    // Every kind is searched, also after a match in an earlier one; lines follow kind order.
    table.push_back({.name = "TwoKindsLocateOneRecord",
                     .files = game(directory({{0, 0}}), directory({{0, 99}, {0, 7}}), none,
                                   directory({{0, -1}, {0, -1}, {0, 0}}),
                                   {{"VOL.0", join({record({1, 2}), record({3})})}}),
                     .listings = {{"VOL0.DRV", "r0\ns2\np1\n"}}});

    // The logic entry names volume 1, so it does not locate the record of volume 0.
    table.push_back({.name = "LowerOfTwoEntriesOfOneKind",
                     .files = game(directory({{1, 0}}), none,
                                   directory({{0, -1},
                                              {0, -1},
                                              {0, -1},
                                              {0, -1},
                                              {0, -1},
                                              {0, -1},
                                              {0, -1},
                                              {0, -1},
                                              {0, -1},
                                              {0, -1},
                                              {0, -1},
                                              {0, -1},
                                              {0, 0},
                                              {0, 0}}),
                                   none, {{"VOL.0", record({5})}}),
                     .listings = {{"VOL0.DRV", "v12\n"}}});

    // The first record takes 5 header bytes and 0x1A2B - 5 data bytes, so the second begins at
    // exactly 0x1A2B. No entry names that position.
    table.push_back({.name = "UnreferencedRecordPrintsHexPosition",
                     .files = game(directory({{0, 0}}), none, none, none,
                                   {{"VOL.0", join({record(zeros(0x1A2B - 5)), record({1})})}}),
                     .listings = {{"VOL0.DRV", "r0\n" + unreferenced("VOL.0", "1a2b")}}});

    // The header of 12 12 34 begins at the second byte, and that is the record's position: the
    // picture entries that name the first bytes locate nothing.
    table.push_back({.name = "DoubledSignatureByteIsPassedOver",
                     .files = game(directory({{0, 1}}), directory({{0, 0}, {0, 7}}), none, none,
                                   {{"VOL.0",
                                     {0x12, 0x12, 0x34, 0x00, 0x01, 0x00, 0xAA, 0x12, 0x12, 0x34,
                                      0x00, 0x00, 0x00}}}),
                     .listings = {{"VOL0.DRV", "r0\n" + unreferenced("VOL.0", "8")}}});

    // The empty record takes 5 bytes, so the walk arrives at 5. One extra 0x12 may be passed over,
    // but the byte after the second 0x12 is then 0x12 and not 0x34. The message names 5, where the
    // walk arrived, and not 6, where it looked next. The line already found stays in VOL0.DRV, and
    // VOL.1 gets no listing.
    table.push_back(
        {.name = "TripledSignatureByteIsInvalidAtArrival",
         .files = game(directory({{0, 0}}), none, none, none,
                       {{"VOL.0", join({empty_record, {0x12, 0x12, 0x12, 0x34, 0x00, 0x00, 0x00}})},
                        {"VOL.1", empty_record}}),
         .listings = {{"VOL0.DRV", "r0\n"}},
         .errors = invalid("VOL.0", "5"),
         .status = 1});

    // The unreferenced record's length field (0x100) runs far past the volume; the next record
    // is found at the 12 34 inside its data.
    table.push_back({.name = "SearchGoesThroughUnreferencedData",
                     .files = game(directory({{0, 7}}), none, none, none,
                                   {{"VOL.0",
                                     {0x12, 0x34, 0x00, 0x00, 0x01, 0x01, 0x02, 0x12, 0x34, 0x00,
                                      0x02, 0x00, 0x09, 0x09}}}),
                     .listings = {{"VOL0.DRV", unreferenced("VOL.0", "0") + "r0\n"}}});

    // The search begins at the unreferenced header's second byte, so a pair in its own volume
    // and length bytes is the next record.
    table.push_back({.name = "SearchStartsInsideUnreferencedHeader",
                     .files = game(directory({{0, 2}}), none, none, none,
                                   {{"VOL.0", {0x12, 0x34, 0x12, 0x34, 0x00, 0x00, 0x00}}}),
                     .listings = {{"VOL0.DRV", unreferenced("VOL.0", "0") + "r0\n"}}});

    // Volumes 0, 1 and 3 are absent, yet the run reaches VOL.4. The old VOL3.DRV is neither
    // emptied nor removed. The line for VOL.4 is r1 because its entry is the second of the logic
    // directory.
    table.push_back(
        {.name = "GapInVolumeNumbersLeavesItsListingAlone",
         .files = game(
             directory({{2, 0}, {4, 0}}), none, none, none,
             {{"VOL.2", empty_record}, {"VOL.4", empty_record}, {"VOL3.DRV", {'o', 'l', 'd'}}}),
         .listings = {{"VOL2.DRV", "r0\n"}, {"VOL3.DRV", "old"}, {"VOL4.DRV", "r1\n"}}});

    // The record takes 5 + 3 = 8 bytes, the whole volume. The next position equals the size, which
    // is an ordinary end and not a missing signature.
    table.push_back(
        {.name = "RecordEndingAtVolumeEnd",
         .files = game(none, none, none, directory({{0, 0}}), {{"VOL.0", record({7, 7, 7})}}),
         .listings = {{"VOL0.DRV", "s0\n"}}});

    // The length bytes 10 00 give 16, so the next record would begin at 5 + 16 = 21 in a volume of
    // 7 bytes. For a record that an entry locates this only ends the volume: no message, status 0,
    // and VOL.1 is still listed.
    table.push_back({.name = "ReferencedLengthPastEndEndsWalkQuietly",
                     .files = game(directory({{0, 0}, {1, 0}}), none, none, none,
                                   {{"VOL.0", {0x12, 0x34, 0x00, 0x10, 0x00, 0x01, 0x02}},
                                    {"VOL.1", empty_record}}),
                     .listings = {{"VOL0.DRV", "r0\n"}, {"VOL1.DRV", "r1\n"}}});

    // The volume ends after the low length byte, so the length cannot be read. The record has been
    // matched by its position all the same, and its line is written before the walk ends.
    table.push_back({.name = "ReferencedLengthBytesCutByEnd",
                     .files = game(directory({{0, 0}, {1, 0}}), none, none, none,
                                   {{"VOL.0", {0x12, 0x34, 0x00, 0x10}}, {"VOL.1", empty_record}}),
                     .listings = {{"VOL0.DRV", "r0\n"}, {"VOL1.DRV", "r1\n"}}});

    // Unlike a length that is cut short, half a signature is an error: at 5 there is still a byte
    // to read, but no 0x34 follows it.
    table.push_back({.name = "SignatureCutToOneByte",
                     .files = game(directory({{0, 0}}), none, none, none,
                                   {{"VOL.0", join({empty_record, {0x12}})}}),
                     .listings = {{"VOL0.DRV", "r0\n"}},
                     .errors = invalid("VOL.0", "5"),
                     .status = 1});

    // Passing over the first 0x12 leaves a second one at 6 with nothing behind it. The message
    // still names 5, the position of arrival.
    table.push_back({.name = "SignatureCutAfterDoubledByte",
                     .files = game(directory({{0, 0}}), none, none, none,
                                   {{"VOL.0", join({empty_record, {0x12, 0x12}})}}),
                     .listings = {{"VOL0.DRV", "r0\n"}},
                     .errors = invalid("VOL.0", "5"),
                     .status = 1});

    // The listing exists, empty, and the later volume is not listed.
    table.push_back(
        {.name = "InvalidFirstRecordEndsRun",
         .files = game(directory({{1, 0}}), none, none, none,
                       {{"VOL.0", {0x00, 0x12, 0x34, 0x00, 0x00, 0x00}}, {"VOL.1", empty_record}}),
         .listings = {{"VOL0.DRV", ""}},
         .errors = invalid("VOL.0", "0"),
         .status = 1});

    // Records at 0x100000 and beyond match nothing: neither the entry whose volume nibble their
    // position would spill into (10 00 00) nor the one it would wrap to (00 00 05).
    table.push_back(
        {.name = "PositionsBeyondEntryRangeAreUnreferenced",
         .files = game(directory({{1, 0}}), directory({{0, 5}}), none, none,
                       {{"VOL.0", join({record({}), zeros(0x100000 - 5), record({}), record({})})},
                        {"VOL.1", empty_record}}),
         .listings = {{"VOL0.DRV", unreferenced("VOL.0", "0") + unreferenced("VOL.0", "100000") +
                                       unreferenced("VOL.0", "100005")},
                      {"VOL1.DRV", "r0\n"}}});

    // A directory of five bytes has one entry; the two bytes 00 00 after it locate nothing.
    table.push_back({.name = "DirectoryLeftoverBytesAreIgnored",
                     .files = game({0xFF, 0xFF, 0xFF, 0x00, 0x00}, none, none, none,
                                   {{"VOL.0", join({empty_record})}}),
                     .listings = {{"VOL0.DRV", unreferenced("VOL.0", "0")}}});

    // game() puts in all four directories, so the one to be missing is taken out afterwards. The
    // row has no listings: although VOL.0 is there, VOL0.DRV must not be created when the
    // directories fail to load.
    std::map<std::string, Bytes> without_sound = game(none, none, none, none, {{"VOL.0", {}}});
    without_sound.erase("SNDDIR");
    table.push_back({.name = "MissingDirectory",
                     .files = without_sound,
                     .errors = "Cannot load directories.\n",
                     .status = 1});

    // The test writes files before it makes folders, so LOGDIR has to leave the files for its name
    // to be free for the folder.
    std::map<std::string, Bytes> logic_folder = game(none, none, none, none, {{"VOL.0", {}}});
    logic_folder.erase("LOGDIR");
    table.push_back({.name = "DirectoryThatIsAFolder",
                     .files = logic_folder,
                     .folders = {"LOGDIR"},
                     .errors = "Cannot load directories.\n",
                     .status = 1});

    // A folder in the place of a volume counts as an absent volume: no listing, no message and
    // status 0. Compare the folder in the place of a directory file above, which ends the run.
    table.push_back(
        {.name = "VolumeThatIsAFolderIsPassedOver",
         .files = game(directory({{1, 0}}), none, none, none, {{"VOL.1", empty_record}}),
         .folders = {"VOL.0"},
         .listings = {{"VOL1.DRV", "r0\n"}}});

    // The files are found under lower-case names, while the listings and the name inside the
    // message are in upper case. The only entry names volume 0, so the record of vol.1 is
    // unreferenced.
    table.push_back({.name = "LowerCaseFileNames",
                     .files = {{"logdir", directory({{0, 0}})},
                               {"picdir", {}},
                               {"viewdir", {}},
                               {"snddir", {}},
                               {"vol.0", empty_record},
                               {"vol.1", empty_record}},
                     .listings = {{"VOL0.DRV", "r0\n"}, {"VOL1.DRV", unreferenced("VOL.1", "0")}}});

    // The folder keeps VOL0.DRV from being opened for writing, which POSIX systems report as
    // EISDIR. Unlike invalid data, this does not end the run: VOL.1 is still listed, and the
    // failure shows in the message and the status. The folder is not among the listings because
    // only regular files are gathered.
    table.push_back({.name = "ListingThatCannotBeCreated",
                     .files = game(directory({{0, 0}, {1, 0}}), none, none, none,
                                   {{"VOL.0", empty_record}, {"VOL.1", empty_record}}),
                     .folders = {"VOL0.DRV"},
                     .listings = {{"VOL1.DRV", "r1\n"}},
                     .errors = system_error("VOL0.DRV", EISDIR),
                     .status = 1});

    // On Linux /dev/full opens normally and fails each write with ENOSPC, so this row reaches the
    // failure after a successful open. Output may be buffered, so the error can surface as late as
    // the flush or close.
    table.push_back({.name = "ListingThatCannotBeWritten",
                     .files = game(directory({{0, 0}, {1, 0}}), none, none, none,
                                   {{"VOL.0", empty_record}, {"VOL.1", empty_record}}),
                     .links = {{"VOL0.DRV", "/dev/full"}},
                     .listings = {{"VOL1.DRV", "r1\n"}},
                     .errors = system_error("VOL0.DRV", ENOSPC),
                     .status = 1});

    return table;
}

// Every regular file named *.DRV in the current folder, as text.
std::map<std::string, std::string> listings_in_folder() {
    // A map makes the result independent of the order in which the folder is iterated, which is
    // unspecified.
    std::map<std::string, std::string> listings;
    for (const fs::directory_entry& item : fs::directory_iterator(".")) {
        // symlink_status looks at the link itself, so the link to /dev/full is skipped without
        // being read, and so are folders.
        if (!fs::is_regular_file(item.symlink_status())) continue;
        std::string name = item.path().filename().string();
        // The length is tested first because size() - 4 would wrap round for a shorter name and
        // make substr throw. The comparison is case-sensitive.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".DRV") continue;
        Bytes bytes = testsupport::read_file(item.path());
        listings[name] = std::string(bytes.begin(), bytes.end());
    }
    return listings;
}

// The fixture has no state of its own; everything that varies comes from the parameter.
class ListerRunTest : public testing::TestWithParam<ListerCase> {};

TEST_P(ListerRunTest, WritesExpectedListingsMessagesAndStatus) {
    const ListerCase& c = GetParam();
    // Has to come before the files, since every name below is relative to the current folder, and
    // has to live until the listings have been read back.
    testsupport::WorkDir work;
    for (const auto& [name, bytes] : c.files) testsupport::write_file(name, bytes);
    for (const std::string& folder : c.folders) fs::create_directory(folder);
    // create_symlink takes the target first, while the pair holds the link's name first.
    for (const auto& [name, target] : c.links) fs::create_symlink(target, name);

    // Capture begins after the setup and ends before the first check, so that it holds just what
    // the lister wrote and GoogleTest's own output is not swallowed.
    testing::internal::CaptureStderr();
    int status = lister::run_lister();
    std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, c.status);
    EXPECT_EQ(errors, c.errors);
    // The rows spell line ends as \n, while the listings are read back as raw bytes, so the
    // expected text is brought to the system's form first.
    std::map<std::string, std::string> listings;
    for (const auto& [name, lines] : c.listings)
        listings[name] = testsupport::with_system_line_ends(lines);
    // Comparing whole maps also fails on an unexpected listing, which is how the rows check that a
    // run stopped before a later volume.
    EXPECT_EQ(listings_in_folder(), listings);
}

// cases() is evaluated when the tests are registered, before any test body runs, so it must not
// rely on a work folder.
INSTANTIATE_TEST_SUITE_P(Volumes, ListerRunTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<ListerCase>& info) {
                             // Without this function the tests would be named by their index in
                             // the table.
                             return info.param.name;
                         });

}  // namespace
}  // namespace listertest
