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
    bool ok = false;                  // no error: `logic` holds the logic
    std::vector<std::uint8_t> logic;  // the LOGIC resource: code length, code, messages (encrypted)
    // Errors and warnings in source order, as a C compiler gives them: "FILE:LINE:COLUMN: error:
    // message" or "...: warning: message", each followed by its "...: note: ..." lines.
    std::vector<std::string> diagnostics;
    std::size_t error_count = 0;
    std::size_t warning_count = 0;
};

struct CompileOptions {
    bool warnings_are_errors = false;  // -Werror: a warning stops the compile as an error does
};

// Compiles one source file (`path` names it in messages and locates its #includes).
CompileResult compile_logic(const std::string& path, const std::string& text, Dialect dialect,
                            const LogicGame& game, const ReadSourceFile& read_file,
                            const CompileOptions& options = {});

}  // namespace agilogic
