#include "agilogic/compile.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "agidata/bytes.h"
#include "agidata/logic_messages.h"
#include "agilogic/compile_state.h"

namespace agilogic {

namespace {

// The message section's texts: 1 to the highest number declared, allocated or named by mN;
// a number with no text is absent (pointer 0). The texts are moved out of `state`, which the
// compile no longer reads them from.
std::vector<std::optional<std::string>> take_message_texts(CompileState& state) {
    std::vector<std::optional<std::string>> texts(state.messages.highest);
    for (std::size_t number = 1; number <= state.messages.highest; ++number) {
        const std::uint16_t index = state.messages.index[number];
        if (index != 0) texts[number - 1] = std::move(state.messages.texts[index - 1]);
    }
    return texts;
}

// Whether message `number` is named by `%mN` in one of the texts: the interpreter prints it there.
// The message numbers some message text names as `%mN` (N written without leading zeros and
// not followed by another digit), found in one pass over the texts.
std::array<bool, 256> numbers_named_in_texts(const CompileState& state) {
    std::array<bool, 256> named{};
    for (const std::string& text : state.messages.texts) {
        for (std::size_t at = text.find("%m"); at != std::string::npos;
             at = text.find("%m", at + 1)) {
            std::size_t end = at + 2;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            const std::string_view digits(text.data() + at + 2, end - at - 2);
            if (digits.empty() || digits.size() > 3 || digits[0] == '0') continue;
            std::size_t number = 0;
            for (const char digit : digits) number = number * 10 + (digit - '0');
            if (number <= 255) named[number] = true;
        }
    }
    return named;
}

// A #message that no command uses is a text the game never shows: most often an edited
// `#message N` line whose old text, still written in the code, took another number. Where the
// code prints messages through variables, a declared message may be shown so, and only that
// trap (a text given a number of its own) is warned of.
void warn_of_unused_messages(CompileState& state) {
    if (state.messages.through_variables && state.messages.allocated.empty()) return;
    const std::array<bool, 256> named = numbers_named_in_texts(state);
    std::size_t next_allocation = 0;
    for (std::size_t number = 1; number <= 255; ++number) {
        const Token& declared = state.messages.declared_at[number];
        if (declared.kind == TokenKind::end || state.messages.used[number]) continue;
        if (!message_text(state, number) || named[number]) continue;
        add_warning(state, declared,
                    {"message ", std::to_string(number), " is declared but no command uses it"});
        if (next_allocation < state.messages.allocated.size()) {
            const auto& [text, taken] = state.messages.allocated[next_allocation++];
            add_note(state, text,
                     {"this text is not that of message ", std::to_string(number),
                      ": it took message ", std::to_string(taken)});
        }
    }
}

void warn_of_unused_labels(CompileState& state) {
    for (const auto& [name, label] : state.gen.labels) {
        if (!label.used) {
            add_warning(state, label.name,
                        {"label '", label.name.text, "' is never the target of a goto"});
        }
    }
}

void warn_of_unused(CompileState& state) {
    warn_of_unused_messages(state);
    warn_of_unused_labels(state);
}

void finish(CompileState& state, CompileResult& result) {
    const Token& end = state.lex.tokens.back();
    if (state.gen.code.size() > agidata::kLargestLogic - 2) {
        add_error(
            state, end,
            "the code is longer than " + std::to_string(agidata::kLargestLogic - 2) + " bytes");
        return;
    }
    agidata::LogicMessages messages;
    messages.code.reserve(state.gen.code.size() + 2);
    messages.code.push_back(static_cast<std::uint8_t>(state.gen.code.size() & 0xFF));
    messages.code.push_back(static_cast<std::uint8_t>(state.gen.code.size() >> 8));
    messages.code.insert(messages.code.end(), state.gen.code.begin(), state.gen.code.end());
    messages.texts = take_message_texts(state);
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
                            const LogicGame& game, const ReadSourceFile& read_file,
                            const CompileOptions& options) {
    CompileState state;
    state.dialect = dialect;
    state.warnings_are_errors = options.warnings_are_errors;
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

    state.lex.files.push_back({path, text, nullptr});
    state.lex.tokens.reserve(text.size() / 3 + 16);
    lex_file(state, 0);
    collect_directives(state);
    parse_logic(state);

    warn_of_unused(state);

    CompileResult result;
    const auto is_error = [](const CompileDiagnostic& d) { return d.severity == Severity::error; };
    if (std::none_of(state.diagnostics.begin(), state.diagnostics.end(), is_error)) {
        finish(state, result);
    }
    const auto earlier = [](const CompileDiagnostic& a, const CompileDiagnostic& b) {
        return a.order < b.order;
    };
    if (!std::is_sorted(state.diagnostics.begin(), state.diagnostics.end(), earlier)) {
        std::stable_sort(state.diagnostics.begin(), state.diagnostics.end(), earlier);
    }
    result.diagnostics.reserve(state.diagnostics.size());
    std::optional<std::size_t> lexical;  // the last fault of the lexer so far
    for (CompileDiagnostic& diagnostic : state.diagnostics) {
        if (diagnostic.lexical) {
            lexical = diagnostic.order;
        } else if (lexical && *lexical >= diagnostic.statement) {
            continue;
        }
        ++(diagnostic.severity == Severity::error ? result.error_count : result.warning_count);
        result.diagnostics.push_back(std::move(diagnostic.text));
        for (std::string& note : diagnostic.notes) result.diagnostics.push_back(std::move(note));
    }
    result.ok = result.error_count == 0;
    if (!result.ok) result.logic.clear();
    return result;
}

}  // namespace agilogic
