/*
 * Gathers codes in a 32-bit buffer and moves whole bytes out from its low end.
 */
#include "tests/support/code_packing.h"

namespace testsupport {

std::vector<std::uint8_t> pack_codes(std::span<const PackedCode> codes) {
    std::vector<std::uint8_t> bytes;
    std::uint32_t pending = 0;  // bits not yet in `bytes`, the next one at bit 0
    int pending_count = 0;
    for (const PackedCode& code : codes) {
        // Codes aren't masked, so each must fit its width. Two 9-bit codes, 0x101 and 5, give 01
        // 0B 00.
        pending |= static_cast<std::uint32_t>(code.code) << pending_count;
        pending_count += code.width;
        while (pending_count >= 8) {
            bytes.push_back(static_cast<std::uint8_t>(pending));
            pending >>= 8;
            pending_count -= 8;
        }
    }
    if (pending_count > 0) bytes.push_back(static_cast<std::uint8_t>(pending));
    return bytes;
}

}  // namespace testsupport
