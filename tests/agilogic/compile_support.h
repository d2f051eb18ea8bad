#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "agilogic/compile.h"

// What the compiler tests share: a small game, files to #include from memory, and the bytes a
// logic must have, made from the layout of the code and the message section.

namespace agilogic_test {

using Bytes = std::vector<std::uint8_t>;
using Texts = std::vector<std::optional<std::string>>;

// Items "?", "rock", "Car Key", "car key"; words anyword 1, look 20, "pick up" 30, tree 40,
// examine 20; for `.lgc` a globals.txt, .wag names and texts.
agilogic::LogicGame test_game();

// The LOGIC resource: LE16 code length, the code, the message count, the end offset, a pointer
// per message (0 for an absent one) counted from the byte after the count, and the texts, each
// ended by 00 and XORed with "Avis Durgan" from the first text byte on.
Bytes logic_bytes(const Bytes& code, const Texts& texts);

// A reader of #include'd files from `files` (path -> text).
agilogic::ReadSourceFile files_in_memory(std::map<std::string, std::string> files);

// `description` as a test name: each run of other characters than letters and digits one '_'.
std::string test_name(const std::string& description);

}  // namespace agilogic_test
