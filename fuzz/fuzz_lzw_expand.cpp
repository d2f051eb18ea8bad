// Expands arbitrary bytes as an LZW record; the first byte picks a limit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "agidata/lzw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t limit = data[0] == 0xFF ? 0xFFFF : data[0] * 257u;
    std::vector<std::uint8_t> output(limit);
    std::size_t written = agidata::lzw_expand({data + 1, size - 1}, output);
    if (written > limit) __builtin_trap();
    return 0;
}
