// Decompiles arbitrary bytes as a LOGIC resource (the first byte's low bit picks the dialect);
// whatever is decompiled must compile back to the same bytes (plain messages come back
// encrypted).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "agidata/logic_messages.h"
#include "agilogic/compile.h"
#include "agilogic/decompile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const agilogic::LogicGame game = [] {
        agilogic::LogicGame names;
        names.items = {"?", "key", "Key", "lamp"};
        names.has_objects = true;
        names.words = {{"anyword", 1}, {"look", 2}, {"door", 3}, {"doors", 3}, {"rol", 9999}};
        names.has_words = true;
        agilogic::index_logic_game(names);
        return names;
    }();
    if (size == 0) return 0;
    const agilogic::Dialect dialect =
        (data[0] & 1) != 0 ? agilogic::Dialect::lgc : agilogic::Dialect::txt;
    const std::vector<std::uint8_t> logic(data + 1, data + size);
    {
        const agilogic::DecompileResult result = agilogic::decompile_logic(logic, dialect, game);
        if (!result.ok) return 0;
        const agilogic::CompileResult compiled =
            agilogic::compile_logic("logic.txt", result.source, dialect, game,
                                    [](const std::string&) { return std::nullopt; });
        std::vector<std::uint8_t> expected = logic;
        if (agidata::detect_message_form(logic) == agidata::MessageForm::Plain) {
            agidata::toggle_message_encryption(expected);
        }
        if (!compiled.ok || compiled.logic != expected) __builtin_trap();
    }
    return 0;
}
