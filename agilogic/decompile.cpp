/*
 * Turns one LOGIC resource into source text by a chain of steps, each of which can refuse it: the
 * code length, the walk over the instructions, the messages, the block structure and the printing.
 * Later steps rely on what earlier ones proved, so the order matters. A refusal carries an offset
 * into the whole resource and a reason, and leaves `ok` false with no source.
 */
#include "agilogic/decompile.h"

#include <cstdio>

#include "agidata/bytes.h"
#include "agilogic/decompile_parts.h"

namespace agilogic {

namespace {

std::string hex_byte(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

DecompileResult refused(std::size_t offset, std::string reason) {
    DecompileResult result;
    result.error_offset = offset;
    result.error = std::move(reason);
    return result;
}

}  // namespace

DecompileResult decompile_logic(std::span<const std::uint8_t> logic, Dialect dialect,
                                const LogicGame& game, const SourceNames* names) {
    const std::optional<std::uint16_t> code_length = agidata::u16le_at(logic, 0);
    if (!code_length) return refused(0, "shorter than its code length field");
    // Must hold before subspan, whose count may not exceed the bytes that remain.
    if (logic.size() - kCodeStart < *code_length) {
        return refused(0, "its code length runs past the end of the logic");
    }
    const std::span<const std::uint8_t> code = logic.subspan(kCodeStart, *code_length);
    const agidata::LogicCodeWalk walk = agidata::walk_logic_code(code);
    switch (walk.stop) {
        case agidata::CodeStop::none:
            break;
        case agidata::CodeStop::unknown_action:
            // The walk counts offsets from the start of the code, so kCodeStart is added for the
            // report, while `code` is indexed without it. Offsets in `fault` already count from
            // the start of the resource.
            return refused(walk.stop_offset + kCodeStart,
                           "unknown action " + hex_byte(code[walk.stop_offset]));
        case agidata::CodeStop::unknown_test:
            return refused(walk.stop_offset + kCodeStart,
                           "unknown test " + hex_byte(code[walk.stop_offset]));
        case agidata::CodeStop::cut:
            return refused(walk.stop_offset + kCodeStart,
                           "an instruction runs past the end of the code");
    }

    DecompileFault fault;
    const std::optional<DecompiledMessages> messages =
        read_messages_exactly(logic, walk, code, fault);
    if (!messages) return refused(fault.offset, fault.reason);
    const std::optional<LogicBlocks> blocks = find_blocks(walk, code.size(), fault);
    if (!blocks) return refused(fault.offset, fault.reason);
    // Names are found through the game's index; a game given without one is indexed here.
    LogicGame indexed;
    // `game` is const, so the index is built in a copy. The copy is declared outside this block to
    // stay alive until print_logic returns.
    if (!game.index.built) {
        indexed = game;
        index_logic_game(indexed);
    }
    const PrintContext context{code,    walk, *blocks, *messages, game.index.built ? game : indexed,
                               dialect, names};
    MissingGameFiles missing;
    // print_logic also fills `missing`, which is read only once the printing has succeeded.
    std::optional<std::string> source = print_logic(context, fault, missing);
    if (!source) return refused(fault.offset, fault.reason);

    DecompileResult result;
    result.ok = true;
    result.words_as_numbers = missing.words;
    result.items_as_numbers = missing.items;
    result.source = std::move(*source);
    return result;
}

}  // namespace agilogic
