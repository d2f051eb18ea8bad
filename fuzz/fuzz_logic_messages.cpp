// Reads arbitrary bytes as a logic's message section: the form is told, the texts read in both
// readings and written back, and toggling the form twice gives the logic back. A section read
// and written again must read back to the same texts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "agidata/logic_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> logic(data, size);
    agidata::MessageForm form = agidata::detect_message_form(logic);

    std::vector<std::uint8_t> toggled(logic.begin(), logic.end());
    agidata::toggle_message_encryption(toggled);
    if (form == agidata::MessageForm::Plain &&
        agidata::detect_message_form(toggled) != agidata::MessageForm::Encrypted) {
        __builtin_trap();
    }
    agidata::toggle_message_encryption(toggled);
    if (!std::equal(toggled.begin(), toggled.end(), logic.begin())) __builtin_trap();

    for (bool encrypted : {true, false}) {
        std::string error;
        std::optional<agidata::LogicMessages> read =
            agidata::read_logic_messages(logic, encrypted, error);
        if (!read) continue;
        std::optional<std::vector<std::uint8_t>> written =
            agidata::write_logic_messages(*read, encrypted, error);
        if (!written) continue;
        std::optional<agidata::LogicMessages> again =
            agidata::read_logic_messages(*written, encrypted, error);
        if (!again || again->texts != read->texts || again->code != read->code ||
            again->trailing != read->trailing) {
            __builtin_trap();
        }
    }
    return 0;
}
