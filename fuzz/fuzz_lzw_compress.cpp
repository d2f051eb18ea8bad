// Compresses arbitrary bytes (at most a resource's 65,535) and expands them again: the
// expansion must give back exactly the input. One workspace serves every input, as it serves
// every resource of a volbuild run, so each input also checks that the previous call left the
// tables empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "agidata/lzw.h"
#include "agidata/lzw_compress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static agidata::LzwWorkspace workspace;
    static std::vector<std::uint8_t> output;
    std::span<const std::uint8_t> input(data, std::min<std::size_t>(size, 0xFFFF));
    std::span<const std::uint8_t> compressed = agidata::lzw_compress(input, workspace);
    output.resize(input.size() + 1);
    std::size_t written = agidata::lzw_expand(compressed, output);
    if (written != input.size() || !std::equal(input.begin(), input.end(), output.begin())) {
        __builtin_trap();
    }
    return 0;
}
