// Walks arbitrary bytes as a logic's code, noting the messages each command uses.
#include <cstddef>
#include <cstdint>

#include "agidata/message_uses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const agidata::MessageUses uses = agidata::find_message_uses({data, size});
    if (uses.commands[0] >> agidata::kMessageCommandCount != 0) __builtin_trap();
    return 0;
}
