#pragma once

#include <vector>

#include "tests/support/agi_game_builder.h"

namespace bench {

// The resources of the generated AGI v3 game that the benchmarks extract and rebuild: 1,024
// LZW-compressed resources of text-like data (4 kinds x 256, 4 to 30 KB each and one of 65,535
// bytes per kind, about 17 MB) over 10 volumes.
std::vector<testsupport::GameResource> v3_bench_resources();

}  // namespace bench
