/*
 * Reports zero bytes written and leaves the output span untouched.
 */
#include "extractor/lzw.h"

namespace extractor {

std::size_t lzw_expand(std::span<const std::uint8_t>, std::span<std::uint8_t>) {
    return 0;
}

}  // namespace extractor
