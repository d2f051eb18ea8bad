#pragma once

// The decompiler's steps, each testable alone: the message section's checks, the recovery of
// blocks from the walked code, and the printing of statements and conditions.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "agidata/logic_code.h"
#include "agilogic/decompile_names.h"
#include "agilogic/dialect.h"
#include "agilogic/logic_game.h"

namespace agilogic {

// Where the code starts in a LOGIC resource, after its length field: the walk counts code
// offsets from here.
inline constexpr std::size_t kCodeStart = 2;

// Why a logic has no source that compiles back to its bytes, and where: every offset counts
// from the resource's first byte (a code offset plus kCodeStart).
struct DecompileFault {
    std::size_t offset = 0;
    std::string reason;
};

// The messages of a logic whose message section compiling would write again byte for byte.
struct DecompiledMessages {
    std::vector<std::optional<std::string>> texts;  // message k at k - 1; nothing: absent
    // lowest[k - 1]: the lowest number holding the same text as message k (k itself when none
    // lower does); 0 for an absent message.
    std::vector<std::size_t> lowest;
    // Where the section reaches past every present or named message with absent ones: its
    // count, which `#message N` without a text gives back; 0 otherwise.
    std::size_t absent_reach = 0;
};

// Reads the message section of `logic` (encrypted or plain) and checks that the texts written
// back in number order, without gaps or bytes past them, give the section as it is; `code` is
// the walked code, whose message arguments the count must reach. Offsets of faults count from
// the resource's first byte.
std::optional<DecompiledMessages> read_messages_exactly(std::span<const std::uint8_t> logic,
                                                        const agidata::LogicCodeWalk& walk,
                                                        std::span<const std::uint8_t> code,
                                                        DecompileFault& fault);

// The shape of an `if` as the block finder reads it: its blocks as ranges of instruction
// indexes, so that the printer walks the structure without working it out again.
struct IfShape {
    std::size_t then_end = 0;  // past the then-block's last instruction (the else's jump if any)
    std::size_t else_jump;     // the jump that ends the then-block and starts the else; kNone
    std::size_t end = 0;       // past the whole if, its else included
};

// How each condition is read back: a plain block or an if/else, and which jumps are elses.
struct LogicBlocks {
    std::vector<IfShape> ifs;   // by instruction index; meaningful for conditions
    std::vector<bool> is_else;  // by instruction index: a jump read as `else`
    // The label number of each offset a goto lands on, by offset (0: none), numbered from 1 in
    // offset order; one entry past the code's last byte.
    std::vector<std::uint32_t> label_at;
};
inline constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Finds the blocks of the walked code (which must have been walked whole). Nothing, with
// `fault` saying where and why, when a jump lands inside an instruction or outside the code, a
// condition's false target lies outside its block, or blocks nest too deep.
std::optional<LogicBlocks> find_blocks(const agidata::LogicCodeWalk& walk, std::size_t code_size,
                                       DecompileFault& fault);

// What printing needs of one logic.
struct PrintContext {
    std::span<const std::uint8_t> code;
    const agidata::LogicCodeWalk& walk;
    const LogicBlocks& blocks;
    const DecompiledMessages& messages;
    const LogicGame& game;
    Dialect dialect;
    const SourceNames* names = nullptr;  // nothing: numbers everywhere
};

// The whole source: the code as statements and blocks, then a #message line for every present
// message. Nothing, with `fault` set, when a condition's items have no source form (a not
// before no test, an empty or unclosed or-group, no test at all).
// What was written as numbers for want of a game file.
struct MissingGameFiles {
    bool words = false;  // a said word group: no WORDS.TOK
    bool items = false;  // an item: no OBJECT
};
std::optional<std::string> print_logic(const PrintContext& context, DecompileFault& fault,
                                       MissingGameFiles& missing);

}  // namespace agilogic
