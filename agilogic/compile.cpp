#include "agilogic/compile.h"

#include <algorithm>

#include "agidata/bytes.h"
#include "agidata/logic_messages.h"
#include "agilogic/compile_state.h"

namespace agilogic {

namespace {

// The message section's texts: 1 to the highest number declared, allocated or named by mN;
// a number with no text is absent (pointer 0).
std::vector<std::optional<std::string>> message_texts(CompileState& state) {
    std::vector<std::optional<std::string>> texts(state.highest_message);
    for (std::size_t number = 1; number <= state.highest_message; ++number) {
        if (const std::string* text = message_text(state, number)) texts[number - 1] = *text;
    }
    return texts;
}

void finish(CompileState& state, CompileResult& result) {
    const Token& end = state.tokens.back();
    if (state.code.size() > agidata::kLargestLogic - 2) {
        add_error(
            state, end,
            "the code is longer than " + std::to_string(agidata::kLargestLogic - 2) + " bytes");
        return;
    }
    agidata::LogicMessages messages;
    messages.code.reserve(state.code.size() + 2);
    messages.code.push_back(static_cast<std::uint8_t>(state.code.size() & 0xFF));
    messages.code.push_back(static_cast<std::uint8_t>(state.code.size() >> 8));
    messages.code.insert(messages.code.end(), state.code.begin(), state.code.end());
    messages.texts = message_texts(state);
    std::string error;
    std::optional<std::vector<std::uint8_t>> logic =
        agidata::write_logic_messages(messages, true, error);
    if (!logic) {
        add_error(state, end, error);
        return;
    }
    result.logic = std::move(*logic);
}

}  // namespace

CompileResult compile_logic(const std::string& path, const std::string& text, Dialect dialect,
                            const LogicGame& game, const ReadSourceFile& read_file) {
    CompileState state;
    state.dialect = dialect;
    state.game = &game;
    state.read_file = &read_file;
    LogicGameIndex own_index;
    if (game.index.built) {
        state.index = &game.index;
    } else {
        LogicGame indexed = game;
        index_logic_game(indexed);
        own_index = std::move(indexed.index);
        state.index = &own_index;
    }

    state.files.push_back({path, text, nullptr});
    state.tokens.reserve(text.size() / 3 + 16);
    lex_file(state, 0);
    collect_directives(state);
    parse_logic(state);

    CompileResult result;
    if (state.errors.empty()) finish(state, result);
    const auto earlier = [](const CompileError& a, const CompileError& b) {
        return a.order < b.order;
    };
    if (!std::is_sorted(state.errors.begin(), state.errors.end(), earlier)) {
        std::stable_sort(state.errors.begin(), state.errors.end(), earlier);
    }
    result.errors.reserve(state.errors.size());
    std::optional<std::size_t> lexical;  // the last fault of the lexer so far
    for (CompileError& error : state.errors) {
        if (error.lexical) {
            lexical = error.order;
        } else if (lexical && *lexical >= error.statement) {
            continue;
        }
        result.errors.push_back(std::move(error.text));
    }
    result.ok = result.errors.empty();
    if (!result.ok) result.logic.clear();
    return result;
}

}  // namespace agilogic
