#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "agidata/logic_commands.h"
#include "agidata/logic_messages.h"
#include "agilogic/decompile_parts.h"

namespace agilogic {

namespace {

// The highest message number a command of the code names directly (mN), 0 when none.
std::size_t highest_message_argument(const agidata::LogicCodeWalk& walk,
                                     std::span<const std::uint8_t> code) {
    const std::span<const agidata::LogicCommand> actions = agidata::logic_actions();
    std::size_t highest = 0;
    for (const agidata::LogicInstruction& instruction : walk.instructions) {
        if (instruction.kind != agidata::LogicInstruction::Kind::action) continue;
        const agidata::LogicCommand& action = actions[instruction.opcode];
        if (action.message_argument == 0 || action.message_via_variable) continue;
        highest = std::max<std::size_t>(highest,
                                        code[instruction.arguments + action.message_argument - 1]);
    }
    return highest;
}

}  // namespace

std::optional<DecompiledMessages> read_messages_exactly(std::span<const std::uint8_t> logic,
                                                        const agidata::LogicCodeWalk& walk,
                                                        std::span<const std::uint8_t> code,
                                                        DecompileFault& fault) {
    std::string error;
    const std::optional<agidata::MessageSectionLayout> layout =
        agidata::message_section_layout(logic, error);
    if (!layout) {
        fault = {std::min<std::size_t>(code.size() + 2, logic.size()),
                 "damaged message section: " + error};
        return std::nullopt;
    }
    const agidata::MessageForm form = agidata::detect_message_form(logic);
    if (form == agidata::MessageForm::Unknown) {
        fault = {layout->text_start,
                 "damaged message section: its texts read as neither encrypted nor plain"};
        return std::nullopt;
    }
    const bool encrypted = form != agidata::MessageForm::Plain;
    std::optional<agidata::LogicMessages> read =
        agidata::read_logic_messages(logic, encrypted, error);
    if (!read) {
        fault = {layout->section, "damaged message section: " + error};
        return std::nullopt;
    }
    if (!read->trailing.empty()) {
        fault = {layout->text_end, std::to_string(read->trailing.size()) +
                                       " bytes past the message section, which no source holds"};
        return std::nullopt;
    }
    // Compiling stores messages 1 to the highest one declared or named. Absent messages above
    // the last present text and named by no command are given back by a `#message N` without
    // a text; a command naming a message past the count has no source form.
    std::size_t highest_present = 0;
    for (std::size_t k = 0; k < read->texts.size(); ++k) {
        if (read->texts[k]) highest_present = k + 1;
    }
    const std::size_t compiled_count =
        std::max(highest_present, highest_message_argument(walk, code));
    if (compiled_count > layout->count) {
        fault = {layout->section, "the message count " + std::to_string(layout->count) +
                                      " is not the highest message present or named (" +
                                      std::to_string(compiled_count) + ")"};
        return std::nullopt;
    }
    // Only bytes exactly where compiling writes them come back from the source.
    if (const std::optional<std::size_t> at =
            agidata::first_difference_from_written(logic, *read)) {
        fault = {*at,
                 "the message texts are not stored in number order right after one another, "
                 "as compiling stores them"};
        return std::nullopt;
    }

    for (std::size_t k = 0; k < read->texts.size(); ++k) {
        // A string literal ends at its line: a CR byte has no source form.
        if (read->texts[k] && read->texts[k]->find('\r') != std::string::npos) {
            fault = {layout->section, "message " + std::to_string(k + 1) +
                                          " holds a CR byte (0x0D), which no string literal holds"};
            return std::nullopt;
        }
    }

    DecompiledMessages messages;
    if (compiled_count < layout->count) messages.absent_reach = layout->count;
    messages.texts = std::move(read->texts);
    messages.lowest.assign(messages.texts.size(), 0);
    // The numbers sorted by text length, hash and text, then by number: equal texts stand
    // together, the lowest holder first (sorting a logic's few numbers costs less than a map's
    // allocations, and length and hash tell most texts apart without comparing them).
    struct Holder {
        std::size_t size;
        std::size_t hash;
        std::size_t number;
    };
    std::vector<Holder> holders;
    holders.reserve(messages.texts.size());
    for (std::size_t k = 0; k < messages.texts.size(); ++k) {
        if (const std::optional<std::string>& text = messages.texts[k]) {
            holders.push_back({text->size(), std::hash<std::string>{}(*text), k});
        }
    }
    auto same_text = [&](const Holder& a, const Holder& b) {
        return a.size == b.size && a.hash == b.hash &&
               *messages.texts[a.number] == *messages.texts[b.number];
    };
    std::sort(holders.begin(), holders.end(), [&](const Holder& a, const Holder& b) {
        if (a.size != b.size) return a.size < b.size;
        if (a.hash != b.hash) return a.hash < b.hash;
        const int order = messages.texts[a.number]->compare(*messages.texts[b.number]);
        return order < 0 || (order == 0 && a.number < b.number);
    });
    for (std::size_t i = 0; i < holders.size(); ++i) {
        const std::size_t k = holders[i].number;
        const bool first = i == 0 || !same_text(holders[i], holders[i - 1]);
        messages.lowest[k] = first ? k + 1 : messages.lowest[holders[i - 1].number];
    }
    return messages;
}

}  // namespace agilogic
