#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "agilogic/dialect.h"
#include "agilogic/logic_game.h"

namespace agilogic {

// Reads an #include'd file by the name the including file's folder gives it; nothing when it
// cannot be read. Tests and fuzz targets give files from memory.
using ReadSourceFile = std::function<std::optional<std::string>(const std::string& path)>;

struct CompileResult {
    bool ok = false;
    std::vector<std::uint8_t> logic;  // the LOGIC resource: code length, code, messages (encrypted)
    std::vector<std::string> errors;  // "FILE:LINE: message", in source order
};

// Compiles one source file (`path` names it in messages and locates its #includes).
CompileResult compile_logic(const std::string& path, const std::string& text, Dialect dialect,
                            const LogicGame& game, const ReadSourceFile& read_file);

}  // namespace agilogic
