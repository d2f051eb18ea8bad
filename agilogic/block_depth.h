#pragma once

#include <cstddef>

namespace agilogic {

// Blocks nested deeper than this are refused by the compiler and the decompiler alike: both
// recurse once per block, and real logics nest a handful deep.
inline constexpr std::size_t kDeepestBlock = 256;

}  // namespace agilogic
