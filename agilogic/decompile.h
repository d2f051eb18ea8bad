#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "agilogic/decompile_names.h"
#include "agilogic/dialect.h"
#include "agilogic/logic_game.h"

namespace agilogic {

struct DecompileResult {
    bool ok = false;
    std::string source;  // the whole source file's text
    // Where the logic cannot come back byte-identical: the offset in the resource and why.
    std::size_t error_offset = 0;
    std::string error;
    // A said word or an item is written as a number because the game has no WORDS.TOK or OBJECT.
    bool words_as_numbers = false;
    bool items_as_numbers = false;
};

// Decompiles one LOGIC resource (code length, code, message section, encrypted or plain) to
// source that compiles back to the same bytes.
// With `names`, values are written by their names where it has them (and its files are
// #included at the top).
DecompileResult decompile_logic(std::span<const std::uint8_t> logic, Dialect dialect,
                                const LogicGame& game, const SourceNames* names = nullptr);

}  // namespace agilogic
