/*
 * Recovers nested if and if/else blocks from a flat list of instructions whose conditions and
 * jumps hold code offsets. find_blocks first maps offsets to instruction indexes, then checks
 * every target, and only then lets find recurse through the blocks, since find uses targets
 * without checking that they start an instruction. A jump that closes a then-block may be taken as
 * the step over an else-block; the remaining jumps are gotos, and their targets get labels once
 * the recursion has settled which is which.
 */
#include <algorithm>

#include "agilogic/block_depth.h"
#include "agilogic/decompile_parts.h"

namespace agilogic {

namespace {

using agidata::LogicInstruction;

// The 32-bit mark used inside the table; index_of turns it into kNone for callers.
constexpr std::uint32_t kNoIndex = static_cast<std::uint32_t>(-1);

struct BlockFinder {
    const agidata::LogicCodeWalk& walk;
    std::size_t code_size;
    // Instruction index by offset; kNoIndex between starts. 32 bits: a logic's code is far
    // shorter, and the table is as long as the code.
    std::vector<std::uint32_t> index_at;
    LogicBlocks& blocks;
    DecompileFault& fault;

    // The index of the instruction that starts at `offset`, or the count at the code's end.
    std::size_t index_of(std::size_t offset) const {
        // Tested first because the table has no entry for the code's end.
        if (offset == code_size) return walk.instructions.size();
        return index_at[offset] == kNoIndex ? kNone : index_at[offset];
    }

    bool fail(std::size_t offset, std::string reason) {
        // Takes an offset within the code and stores one within the resource. It returns false so
        // that callers can fail in one statement.
        fault = {offset + kCodeStart, std::move(reason)};
        return false;
    }

    // Every jump and condition lands on an instruction start or the code's end.
    bool check_targets() {
        for (const LogicInstruction& instruction : walk.instructions) {
            if (instruction.kind == LogicInstruction::Kind::action) continue;
            const std::int64_t target = instruction.target;
            const char* what = instruction.kind == LogicInstruction::Kind::jump
                                   ? "a jump"
                                   : "an if's false target";
            // The target is signed and is checked here before the cast, as index_of would
            // otherwise read outside the table.
            if (target < 0 || target > static_cast<std::int64_t>(code_size)) {
                return fail(instruction.offset, std::string(what) + " leads outside the code");
            }
            if (index_of(static_cast<std::size_t>(target)) == kNone) {
                return fail(instruction.offset, std::string(what) +
                                                    " leads into the middle of "
                                                    "an instruction (offset " +
                                                    std::to_string(target + kCodeStart) + ")");
            }
        }
        return true;
    }

    // Reads the instructions from index `first` up to offset `end` as one run of statements.
    bool find(std::size_t first, std::size_t end, std::size_t depth) {
        // Also bounds the recursion, which goes one level down for each nested block.
        if (depth > kDeepestBlock) {
            const std::size_t at =
                first < walk.instructions.size() ? walk.instructions[first].offset : code_size;
            return fail(at, "blocks nest more than " + std::to_string(kDeepestBlock) + " deep");
        }
        std::size_t i = first;
        while (i < walk.instructions.size() && walk.instructions[i].offset < end) {
            const LogicInstruction& instruction = walk.instructions[i];
            if (instruction.kind != LogicInstruction::Kind::condition) {
                ++i;
                continue;
            }
            const std::size_t q = instruction.end;
            const std::int64_t t = instruction.target;
            // The false target may equal the condition's own end, giving an empty then-block, or
            // the end of the enclosing run, but may not lie beyond either.
            if (t < static_cast<std::int64_t>(q) || t > static_cast<std::int64_t>(end)) {
                return fail(instruction.offset,
                            "an if whose false target lies outside its block (offset " +
                                std::to_string(t + kCodeStart) + ")");
            }
            const auto target = static_cast<std::size_t>(t);
            const std::size_t after = index_of(target);
            const std::size_t last = after - 1;  // the then-block's last instruction, if any
            // With an empty then-block `last` is the condition itself, so the first test keeps
            // is_else from being asked about it.
            if (target > q && is_else(i + 1, last, end)) {
                const std::size_t g = static_cast<std::size_t>(walk.instructions[last].target);
                blocks.is_else[last] = true;
                if (!find(i + 1, walk.instructions[last].offset, depth + 1)) return false;
                if (!find(after, g, depth + 1)) return false;
                // The shape holds the index where the then-block stops, the else jump and the
                // index after the whole if. Take a condition at 0 with false target 11, an action
                // at 6, a jump at 8 to 13 and an action at 11, with the code ending at 13: `after`
                // is 3, `last` is 2 and the shape is {2, 2, 4}.
                blocks.ifs[i] = {last, last, index_of(g)};
                i = index_of(g);
            } else {
                if (!find(i + 1, target, depth + 1)) return false;
                // Without an else both ends are the same: were the instruction at 8 in that
                // example an action, the shape would be {3, kNone, 3}.
                blocks.ifs[i] = {after, kNone, after};
                i = after;
            }
        }
        return true;
    }

    // Whether the then-block [first, last] ends in a jump that makes it an if/else: a forward
    // jump within the enclosing run, past which no condition of the block jumps.
    bool is_else(std::size_t first, std::size_t last, std::size_t end) const {
        const LogicInstruction& jump = walk.instructions[last];
        if (jump.kind != LogicInstruction::Kind::jump) return false;
        // A backward jump, such as one closing a loop, stays a goto. A jump to its own end is
        // accepted and gives an empty else-block.
        if (jump.target < static_cast<std::int64_t>(jump.end) ||
            jump.target > static_cast<std::int64_t>(end)) {
            return false;
        }
        for (std::size_t k = first; k < last; ++k) {
            const LogicInstruction& inner = walk.instructions[k];
            // The then-block will end at the jump's offset, so an inner condition leading past it
            // would make find refuse the logic. Keeping the jump as a goto leaves it inside the
            // block, and such a condition can still fit. A target exactly on the jump is fine.
            if (inner.kind == LogicInstruction::Kind::condition &&
                inner.target > static_cast<std::int64_t>(jump.offset)) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace

std::optional<LogicBlocks> find_blocks(const agidata::LogicCodeWalk& walk, std::size_t code_size,
                                       DecompileFault& fault) {
    LogicBlocks blocks;
    const std::size_t count = walk.instructions.size();
    blocks.ifs.assign(count, IfShape{0, kNone, 0});
    blocks.is_else.assign(count, false);
    BlockFinder finder{walk, code_size, std::vector<std::uint32_t>(code_size, kNoIndex), blocks,
                       fault};
    for (std::size_t i = 0; i < count; ++i) {
        finder.index_at[walk.instructions[i].offset] = static_cast<std::uint32_t>(i);
    }
    // The index table must be filled by now, and check_targets must pass before find runs.
    if (!finder.check_targets() || !finder.find(0, code_size, 0)) return std::nullopt;

    // One entry more than the code has bytes, since a goto may lead to the code's end.
    blocks.label_at.assign(code_size + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const LogicInstruction& instruction = walk.instructions[i];
        // Needs the is_else marks that find has set; an else jump gets no label.
        if (instruction.kind == LogicInstruction::Kind::jump && !blocks.is_else[i]) {
            blocks.label_at[static_cast<std::size_t>(instruction.target)] = 1;
        }
    }
    std::uint32_t label = 0;
    for (std::uint32_t& at : blocks.label_at) {
        // Replaces the marks with numbers rising by offset, so several gotos to one place share a
        // label: targets 20, 4 and 20 give label 1 at 4 and label 2 at 20. Zero still means no
        // label.
        if (at != 0) at = ++label;
    }
    return blocks;
}

}  // namespace agilogic
