// Compresses arbitrary bytes (at most a resource's 65,535) and expands them again: the
// expansion must give back exactly the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "extractor/lzw.h"
#include "extractor/lzw_compress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, std::min<std::size_t>(size, 0xFFFF));
    std::vector<std::uint8_t> compressed = extractor::lzw_compress(input);
    std::vector<std::uint8_t> output(input.size() + 1);
    std::size_t written = extractor::lzw_expand(compressed, output);
    if (written != input.size() || !std::equal(input.begin(), input.end(), output.begin())) {
        __builtin_trap();
    }
    return 0;
}
