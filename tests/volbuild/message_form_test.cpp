// The interpreter decrypts a logic's messages unless the logic was stored LZW-compressed: games
// rebuilt in any storage must show the messages the original game showed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/logic_builder.h"
#include "tests/support/work_dir.h"
#include "tests/volbuild/volbuild_run.h"

namespace volbuildtest {
namespace {

using agidata::ResourceKind;
using testsupport::Bytes;
using testsupport::GameResource;
using testsupport::LogicParts;
using testsupport::RecordStorage;

const std::vector<std::vector<std::string>> kTargets = {
    {}, {"--v3", "GR"}, {"--v3", "GR", "--nocompress"}};

std::optional<std::string> prefix_of(const std::vector<std::string>& args) {
    if (args.size() >= 2 && args[0] == "--v3") return args[1];
    return std::nullopt;
}

// A logic whose messages hold a line feed, an absent message and an empty one, long enough that
// LZW makes it smaller.
Bytes long_logic(bool encrypted) {
    return testsupport::sample_logic(30, 5, encrypted);
}

// Too short for LZW to make it smaller: AGI v3 stores it as it is, with encrypted messages.
Bytes short_logic(bool encrypted) {
    LogicParts parts;
    parts.messages = {"Hi!"};
    parts.code = testsupport::code_using(parts.messages);
    parts.encrypted = encrypted;
    return testsupport::logic_bytes(parts);
}

Bytes logic_without_messages() {
    return testsupport::logic_bytes({{0x0C, 0x05, 0x00}, {}, true, {}});
}

// Absent messages only: the pointers are all 0 and no text area follows them.
Bytes logic_with_absent_messages_only() {
    return testsupport::logic_bytes({{0x00}, {std::nullopt, std::nullopt}, true, {}});
}

// Its last text byte is neither 00 nor the key byte of its place: no reading fits.
Bytes logic_of_unknown_form() {
    Bytes logic = long_logic(true);
    logic.back() ^= 0x55;
    return logic;
}

struct SourceGame {
    const char* name;
    testsupport::GameFiles game;
    std::optional<std::string> prefix;
    std::vector<std::string> inputs;
};

std::vector<GameResource> logics(RecordStorage long_storage, bool long_encrypted) {
    return {
        {ResourceKind::Logic, 0, 0, long_logic(long_encrypted), long_storage},
        {ResourceKind::Logic, 1, 0, short_logic(true), RecordStorage::Compressed},
        {ResourceKind::Logic, 2, 0, logic_without_messages(), RecordStorage::Compressed},
        {ResourceKind::Logic, 3, 1, logic_with_absent_messages_only(), RecordStorage::Plain},
        {ResourceKind::Logic, 4, 1, testsupport::sample_logic(60, 9, long_encrypted), long_storage},
    };
}

std::vector<SourceGame> source_games() {
    return {
        {"AGI v2",
         testsupport::build_v2_game(logics(RecordStorage::Plain, true)),
         std::nullopt,
         {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"}},
        {"AGI v3, compressed logics",
         testsupport::build_v3_game("KQ", logics(RecordStorage::Compressed, false)),
         "KQ",
         {"KQDIR"}},
        {"AGI v3, logics stored as they are",
         testsupport::build_v3_game("KQ", logics(RecordStorage::Plain, true)),
         "KQ",
         {"KQDIR"}},
    };
}

// Each storage change: v2 to v3 compressed and back, v3 compressed to --nocompress, v3 stored as
// it is to v3 compressed, each with logics too short to compress and without messages.
TEST(MessageForm, RebuiltGamesShowTheOriginalMessages) {
    for (const SourceGame& source : source_games()) {
        GameMessages original = interpreter_messages(source.game, source.prefix);
        ASSERT_EQ(original.size(), 5u) << source.name;
        ASSERT_EQ(original.at(0), testsupport::sample_messages(30, 5)) << source.name;
        GameFiles tree = extract(source.game, source.inputs);
        for (const std::vector<std::string>& target : kTargets) {
            GameFiles rebuilt = build(tree, target);
            EXPECT_EQ(interpreter_messages(rebuilt, prefix_of(target)), original)
                << source.name << " rebuilt with " << testing::PrintToString(target);
            // Extracted again, the logics differ from the tree in the form of their messages
            // at most.
            GameFiles again = extract(rebuilt, extractor_inputs(target));
            EXPECT_EQ(with_plain_messages(again), with_plain_messages(tree)) << source.name;
        }
    }
}

// The sample games hold AGI v2 logics with encrypted messages, and AGI v3 logics stored
// compressed with plain messages and stored as they are with encrypted ones.
TEST(MessageForm, SampleGamesRebuiltShowTheirMessages) {
    for (const SourceGame& source : {
             SourceGame{
                 "v2", example_game("v2"), std::nullopt, {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"}},
             SourceGame{"v3", example_game("v3"), "SQ", {"SQDIR"}},
         }) {
        GameMessages original = interpreter_messages(source.game, source.prefix);
        ASSERT_EQ(original.size(), 3u) << source.name;
        GameFiles tree = extract(source.game, source.inputs);
        for (const std::vector<std::string>& target : kTargets) {
            EXPECT_EQ(interpreter_messages(build(tree, target), prefix_of(target)), original)
                << source.name << " rebuilt with " << testing::PrintToString(target);
        }
    }
}

// A logic whose form cannot be told is named and stored as it is; the run succeeds.
TEST(MessageForm, UnknownFormIsStoredAsItIsAndNamed) {
    GameFiles tree = {{"lgc/RM.7", logic_of_unknown_form()}, {"lgc/RM.8", long_logic(true)}};
    for (const std::vector<std::string>& target : kTargets) {
        testsupport::WorkDir dir;
        testsupport::write_game_files(dir.path, tree);
        Outcome outcome = run_volbuild(target);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.errors,
                  "lgc/RM.7: cannot tell whether its messages are encrypted; stored as they "
                  "are.\n");
        GameFiles game = testsupport::read_tree(dir.path);
        for (const auto& [name, bytes] : tree) game.erase(name);
        GameFiles again = extract(game, extractor_inputs(target));
        EXPECT_EQ(again.at("lgc/RM.7"), tree.at("lgc/RM.7"));
    }
}

}  // namespace
}  // namespace volbuildtest
