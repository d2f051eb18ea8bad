// A logic's message section: telling its form, toggling it, reading the texts and writing them
// back, against logics laid out by hand in tests/support.
#include "agidata/logic_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/logic_builder.h"

namespace {

using agidata::MessageForm;
using Bytes = std::vector<std::uint8_t>;
using Texts = std::vector<std::optional<std::string>>;
using testsupport::LogicParts;

Bytes logic(Texts texts, bool encrypted, Bytes trailing = {}) {
    LogicParts parts;
    // Has to come before the move on the next line, which leaves `texts` without its contents.
    parts.code = testsupport::code_using(texts);
    parts.messages = std::move(texts);
    parts.encrypted = encrypted;
    parts.trailing = std::move(trailing);
    return testsupport::logic_bytes(parts);
}

TEST(LogicMessages, FormIsToldByTheTerminators) {
    Bytes last_byte_spoiled = logic({"one", "two"}, true);
    // The last byte belongs to the terminator of "two". With one bit flipped it ends the text
    // neither as plain bytes nor after decryption.
    last_byte_spoiled.back() ^= 0x20;
    // Message 2's pointer one byte into its text: the byte before it is no terminator.
    Bytes pointer_inside_a_text = logic({"one", "two"}, false);
    // "one" and "two" with their terminators take the last 8 bytes and message 2's pointer the 2
    // before them, so its low byte is 10 from the end.
    pointer_inside_a_text[pointer_inside_a_text.size() - 10] += 1;
    const struct {
        const char* name;
        Bytes logic;
        MessageForm form;
    } cases[] = {
        {"encrypted", logic({"Hello.", std::nullopt, "", "%v3 bye\nnow"}, true),
         MessageForm::Encrypted},
        {"plain", logic({"Hello.", std::nullopt, "", "%v3 bye\nnow"}, false), MessageForm::Plain},
        {"one empty message, encrypted", logic({""}, true), MessageForm::Encrypted},
        {"one empty message, plain", logic({""}, false), MessageForm::Plain},
        {"no messages", logic({}, true), MessageForm::NoText},
        {"absent messages only", logic({std::nullopt, std::nullopt}, true), MessageForm::NoText},
        {"neither reading fits", last_byte_spoiled, MessageForm::Unknown},
        {"a pointer inside a text", pointer_inside_a_text, MessageForm::Unknown},
        {"empty file", {}, MessageForm::Unknown},
        {"code length past the end", {0xFF, 0x00, 0x01}, MessageForm::Unknown},
        {"pointers past the end", {0x00, 0x00, 0x05, 0x0C, 0x00, 0x03}, MessageForm::Unknown},
        {"end offset past the end",
         {0x00, 0x00, 0x01, 0x10, 0x00, 0x04, 0x00, 0x00},
         MessageForm::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(agidata::detect_message_form(c.logic), c.form) << c.name;
    }
}

TEST(LogicMessages, ToggleTurnsOneFormIntoTheOther) {
    Texts texts = {"Look!", std::nullopt, "", "A longer text, past the key's eleven bytes."};
    Bytes trailing = {0xAA, 0xBB};
    Bytes encrypted = logic(texts, true, trailing);
    Bytes plain = logic(texts, false, trailing);
    Bytes toggled = encrypted;
    agidata::toggle_message_encryption(toggled);
    // Comparing whole logics also shows that code, pointers and the trailing bytes stay as they
    // are. The second call brings the first form back, so one function serves both directions.
    EXPECT_EQ(toggled, plain);
    agidata::toggle_message_encryption(toggled);
    EXPECT_EQ(toggled, encrypted);
    // Nothing to toggle: without messages, and where the section cannot be found.
    for (Bytes unchanged : {logic({}, true, {1, 2, 3}), Bytes{0xFF, 0xFF, 0x00}}) {
        Bytes copy = unchanged;
        agidata::toggle_message_encryption(copy);
        EXPECT_EQ(copy, unchanged);
    }
}

TEST(LogicMessages, ReadThenWriteGivesTheSameBytes) {
    const Texts texts_cases[] = {
        {},
        {""},
        {std::nullopt},
        {"Hello.", std::nullopt, "", "Line one\nline two", std::nullopt},
        testsupport::sample_messages(255, 3),
    };
    // The cases cover no messages, empty against absent ones, and 255 messages, the most that can
    // be written. An absent message must come back as nullopt and not as an empty string, or the
    // bytes written would differ.
    for (const Texts& texts : texts_cases) {
        for (bool encrypted : {true, false}) {
            Bytes original = logic(texts, encrypted, {0x42, 0x00});
            std::string error;
            std::optional<agidata::LogicMessages> read =
                agidata::read_logic_messages(original, encrypted, error);
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(read->texts, texts);
            // Bytes after the end offset are kept apart from the texts, and writing has to put
            // them back for the comparison below to hold.
            EXPECT_EQ(read->trailing, (Bytes{0x42, 0x00}));
            std::optional<Bytes> written = agidata::write_logic_messages(*read, encrypted, error);
            ASSERT_TRUE(written) << error;
            EXPECT_EQ(*written, original) << texts.size() << " messages";
        }
    }
}

TEST(LogicMessages, FirstDifferenceFromWrittenMatchesTheWrittenBytes) {
    // Each change to a laid-out logic against the first byte where writing back what was read
    // differs from it.
    const struct {
        const char* name;
        std::size_t at;  // counted back from the text area's start (the first pointer is at 8)
        int add;
    } changes[] = {
        {"unchanged", 0, 0},
        {"end offset low byte", 10, 1},
        {"first pointer", 8, 3},
        {"pointer into a text", 2, 2},
        {"pointer back over a text", 2, -4},
        {"absent message given the third's text", 6, 14},
    };
    for (bool encrypted : {true, false}) {
        const Bytes original = logic({"one", std::nullopt, "three", "four"}, encrypted, {7, 0});
        // The 2 is the trailing bytes and the 15 the texts with their terminators: 4 for "one", 6
        // for "three", 5 for "four". Before the texts stand four pointers of 2 bytes, so message
        // 1's is 8 back, message 2's 6, message 4's 2, and the end offset is 10 back.
        const std::size_t text_start = original.size() - 2 - 15;
        for (const auto& c : changes) {
            Bytes changed = original;
            // Pointers count from the end offset field, so the first text is at 2 + 8 = 10 and
            // "three" at 14; adding 14 to the absent message's 0 makes it share that text. Message
            // 4 starts at 20, and its changes to 22 and 16 stay within the low byte.
            changed[text_start - c.at] =
                static_cast<std::uint8_t>(changed[text_start - c.at] + c.add);
            std::string error;
            const std::optional<agidata::LogicMessages> read =
                agidata::read_logic_messages(changed, encrypted, error);
            // All of these changes still read without error: a pointer may lead into the middle of
            // a text or to one already used. They show up only when the texts are written back.
            ASSERT_TRUE(read) << c.name << ": " << error;
            const std::optional<Bytes> written =
                agidata::write_logic_messages(*read, encrypted, error);
            ASSERT_TRUE(written) << c.name << ": " << error;
            std::optional<std::size_t> expected;
            // Stays empty when both are equal. Otherwise the form of mismatch with both ends given
            // stops at the end of the shorter one, so a mere difference in length is found as
            // well.
            if (*written != changed) {
                expected = static_cast<std::size_t>(
                    std::mismatch(written->begin(), written->end(), changed.begin(), changed.end())
                        .second -
                    changed.begin());
            }
            EXPECT_EQ(agidata::first_difference_from_written(changed, *read), expected) << c.name;
            EXPECT_EQ(expected.has_value(), c.add != 0) << c.name;
        }
    }
}

TEST(LogicMessages, ChangedTextsAreWrittenAsTheInterpreterReadsThem) {
    Bytes original = logic({"Short.", "Gone soon", std::nullopt}, true);
    std::string error;
    std::optional<agidata::LogicMessages> messages =
        agidata::read_logic_messages(original, true, error);
    ASSERT_TRUE(messages) << error;
    // Changes the number of messages from 3 to 4 and covers a longer text, a removed one, an empty
    // one in place of an absent one, and an added one. Pointers and end offset must all be
    // computed anew.
    messages->texts = {"A much longer first message\nover two lines.", std::nullopt, "", "New"};
    std::optional<Bytes> written = agidata::write_logic_messages(*messages, true, error);
    ASSERT_TRUE(written) << error;
    LogicParts expected;
    expected.code = messages->code;
    // The code that was read starts with its two-byte length field, while LogicParts takes the
    // code without it.
    expected.code.erase(expected.code.begin(), expected.code.begin() + 2);
    expected.messages = messages->texts;
    // `expected.encrypted` is not set here, so this comparison with encrypted output relies on
    // LogicParts being encrypted by default.
    EXPECT_EQ(*written, testsupport::logic_bytes(expected));
}

TEST(LogicMessages, MalformedSectionsAreRefusedWithTheReason) {
    Bytes pointer_outside = logic({"one"}, false);
    // The text takes the last 4 bytes and its pointer the 2 before them. The pointer was 4, and
    // becomes 0x4004, far outside the logic.
    pointer_outside[pointer_outside.size() - 5] = 0x40;  // message 1's pointer, high byte
    Bytes unterminated = logic({"one"}, false);
    // Overwrites the only terminator, so the text runs up to the end offset without a 00.
    unterminated.back() = '!';
    const struct {
        const char* name;
        Bytes logic;
        const char* error;
    } cases[] = {
        {"one byte", {0x01}, "shorter than its code length field"},
        {"code length past the end",
         {0x05, 0x00, 0x00},
         "its code length leaves no room for the message count and end offset"},
        {"pointers past the end",
         {0x00, 0x00, 0x02, 0x06, 0x00, 0x05, 0x00},
         "its message pointers run past the end of the logic"},
        {"end offset past the end",
         {0x00, 0x00, 0x01, 0x06, 0x00, 0x04, 0x00, 0x00},
         "its message end offset points past the end of the logic"},
        {"end offset before the pointers",
         {0x00, 0x00, 0x01, 0x01, 0x00, 0x04, 0x00, 0x00},
         "its message end offset ends the texts before the pointers"},
        {"pointer outside the texts", pointer_outside,
         "message 1 points outside the message texts"},
        {"text without its end", unterminated, "message 1 has no end inside the message texts"},
    };
    // Offsets count from the end offset field, at byte 3 when the code is empty. An end offset of
    // 6 then means byte 9 of an 8-byte logic, and 1 falls before the end of the single pointer, at
    // 4.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(agidata::read_logic_messages(c.logic, false, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(LogicMessages, WritingPastTheLimitsIsRefused) {
    std::string error;
    std::optional<agidata::LogicMessages> base =
        agidata::read_logic_messages(logic({"x"}, true), true, error);
    ASSERT_TRUE(base) << error;

    agidata::LogicMessages too_many = *base;
    too_many.texts.assign(256, "x");
    EXPECT_FALSE(agidata::write_logic_messages(too_many, true, error));
    EXPECT_EQ(error, "more than 255 messages");

    agidata::LogicMessages with_nul = *base;
    // The explicit length is needed: built from the literal alone, the string would stop at the 00
    // and hold just "a".
    with_nul.texts = {std::string("a\0b", 3)};
    EXPECT_FALSE(agidata::write_logic_messages(with_nul, true, error));
    EXPECT_EQ(error, "message 1 holds a 00 byte");

    // The code (6 bytes with its length) and the section's 5 bytes leave 65,524 for the text
    // and its 00: one byte more is refused.
    agidata::LogicMessages largest = *base;
    // 65535 - 6 - 5 - 1 = 65523 letters. The 5 is the message count, the two-byte end offset and
    // one pointer; the 1 is the terminator.
    largest.texts = {std::string(65535 - base->code.size() - 5 - 1, 'a')};
    EXPECT_TRUE(agidata::write_logic_messages(largest, true, error)) << error;
    largest.texts[0]->push_back('a');
    EXPECT_FALSE(agidata::write_logic_messages(largest, true, error));
    EXPECT_EQ(error, "the logic would hold 65536 bytes, more than 65535");
}

}  // namespace
