// Compiles arbitrary text as logic source: byte 0 picks the dialect, the rest is the source
// and two files it may #include ("a.txt", "inc/b.txt"), split at 00 bytes. A compile either
// gives errors, each naming a file of the compile, or a logic whose code length and message
// section read back. "a.txt" is also read as a names file for decompiling: each name it gives a
// value must be a name the source can write.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agidata/logic_messages.h"
#include "agilogic/compile.h"
#include "agilogic/decompile_names.h"

namespace {

agilogic::LogicGame make_game() {
    agilogic::LogicGame game;
    game.items = {"?", "rock", "Car Key", "car key"};
    game.has_objects = true;
    game.words = {{"anyword", 1}, {"look", 20}, {"pick up", 30}, {"tree", 40}, {"examine", 20}};
    game.has_words = true;
    game.globals = {{"egoX", "v40"}, {"myFlag", "f50"}, {"title", "\"The game\""}};
    game.resource_names = {{"rm4.orch_pit", "4"}};
    game.game_id = "TEST";
    game.game_about = "About";
    agilogic::index_logic_game(game);
    return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const agilogic::LogicGame game = make_game();
    if (size == 0) return 0;
    const agilogic::Dialect dialect =
        (data[0] & 1) != 0 ? agilogic::Dialect::lgc : agilogic::Dialect::txt;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> parts;
    while (parts.size() < 2) {
        const std::size_t split = rest.find('\0');
        if (split == std::string_view::npos) break;
        parts.emplace_back(rest.substr(0, split));
        rest.remove_prefix(split + 1);
    }
    parts.emplace_back(rest);
    parts.resize(3);
    const std::string& source = parts[0];

    const agilogic::SourceNames names = agilogic::make_source_names(
        game, dialect, true, {{"a.txt", agilogic::read_defines(parts[1])}});
    for (const std::string& name : names.texts) {
        if (name.empty() || !((name[0] >= 'A' && name[0] <= 'Z') ||
                              (name[0] >= 'a' && name[0] <= 'z') || name[0] == '_')) {
            __builtin_trap();
        }
    }

    const agilogic::ReadSourceFile read_file =
        [&](const std::string& path) -> std::optional<std::string> {
        if (path == "src/main.txt") return source;
        if (path == "src/a.txt") return parts[1];
        if (path == "src/inc/b.txt") return parts[2];
        return std::nullopt;
    };
    const agilogic::CompileResult result =
        agilogic::compile_logic("src/main.txt", source, dialect, game, read_file);
    if (result.ok != (result.error_count == 0)) __builtin_trap();
    for (const std::string& error : result.diagnostics) {
        if (error.rfind("src/", 0) != 0 || error.find(": ") == std::string::npos) __builtin_trap();
    }
    if (!result.ok) {
        if (!result.logic.empty()) __builtin_trap();
        return 0;
    }
    std::string error;
    if (!agidata::read_logic_messages(result.logic, true, error)) __builtin_trap();
    return 0;
}
