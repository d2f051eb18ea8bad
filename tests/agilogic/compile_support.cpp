/*
 * Builds the fixed inputs and the expected bytes of the compiler tests without calling the
 * compiler, so a test compares two results made in different ways. logic_bytes lays the resource
 * out in plain bytes first and XORs the texts last, since pointers and end offset are only known
 * as the texts are added.
 */
#include "tests/agilogic/compile_support.h"

namespace agilogic_test {

agilogic::LogicGame test_game() {
    agilogic::LogicGame game;
    // "Car Key" and "car key" differ only in case, and below look and examine share number 20, so
    // name and number lookups both meet duplicates.
    game.items = {"?", "rock", "Car Key", "car key"};
    game.has_objects = true;
    game.words = {{"anyword", 1}, {"look", 20}, {"pick up", 30}, {"tree", 40}, {"examine", 20}};
    game.has_words = true;
    game.globals = {{"egoX", "v40"}, {"currentRoom", "v99"}, {"myFlag", "f50"}};
    game.resource_names = {{"rm4.orch_pit", "4"}, {"v.door", "12"}};
    game.game_id = "TEST";
    game.game_version = "v1.0";
    game.game_about = "About \"it\"";
    return game;
}

Bytes logic_bytes(const Bytes& code, const Texts& texts) {
    static const char kKey[] = "Avis Durgan";
    Bytes logic;
    logic.push_back(static_cast<std::uint8_t>(code.size() & 0xFF));
    logic.push_back(static_cast<std::uint8_t>(code.size() >> 8));
    for (std::uint8_t byte : code) logic.push_back(byte);
    const std::size_t section = logic.size();
    logic.push_back(static_cast<std::uint8_t>(texts.size()));
    logic.resize(logic.size() + 2 + 2 * texts.size(), 0);
    const std::size_t text_start = logic.size();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        if (!texts[k]) continue;
        // With one code byte and the text "Hi", section is 3, the text starts at index 8, its
        // pointer is 4 and the end offset 7.
        const std::size_t pointer = logic.size() - (section + 1);
        logic[section + 3 + 2 * k] = static_cast<std::uint8_t>(pointer & 0xFF);
        logic[section + 4 + 2 * k] = static_cast<std::uint8_t>(pointer >> 8);
        logic.insert(logic.end(), texts[k]->begin(), texts[k]->end());
        logic.push_back(0);
    }
    const std::size_t end = logic.size() - (section + 1);
    logic[section + 1] = static_cast<std::uint8_t>(end & 0xFF);
    logic[section + 2] = static_cast<std::uint8_t>(end >> 8);
    // The key runs on across the 00 ends and from one text to the next; 11 leaves out the 00 that
    // closes kKey.
    for (std::size_t i = text_start; i < logic.size(); ++i) logic[i] ^= kKey[(i - text_start) % 11];
    return logic;
}

agilogic::ReadSourceFile files_in_memory(std::map<std::string, std::string> files) {
    return [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
        auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
}

std::string test_name(const std::string& description) {
    std::string name;
    for (char c : description) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            // A run at the start adds nothing and one at the end is taken off below: "(a, b)"
            // gives a_b.
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

}  // namespace agilogic_test
