#include <algorithm>
#include <array>
#include <string>

#include "agilogic/compile_state.h"
#include "platform/files.h"

// Splits source text into tokens: names, numbers, string literals, operators. Comments go,
// `#include "file"` is replaced by that file's tokens. Line ends: LF, CR LF or CR alone.

namespace agilogic {

namespace {

// More #include lines than this in one compile are refused: a file that includes another
// twice, which includes another twice, ... would otherwise grow without end.
constexpr std::size_t kMostIncludes = 256;

constexpr bool is_name_start(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

constexpr bool is_name_char(char c) {
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '.';
}

// The classes of bytes the lexer's inner loops step over, looked up in one table.
enum CharClass : std::uint8_t { kNameChar = 1, kBlank = 2, kNameStart = 4 };

constexpr std::array<std::uint8_t, 256> kCharClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        if (is_name_char(static_cast<char>(c))) classes[c] |= kNameChar;
        if (is_name_start(static_cast<char>(c))) classes[c] |= kNameStart;
    }
    for (const char c : {' ', '\t', '\f', '\v'}) classes[static_cast<unsigned char>(c)] |= kBlank;
    return classes;
}();

constexpr bool has_class(char c, CharClass wanted) {
    return (kCharClasses[static_cast<unsigned char>(c)] & wanted) != 0;
}

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

struct Lexer {
    CompileState& state;
    std::size_t file;
    std::string_view text;
    std::size_t at = 0;
    std::uint32_t line = 1;
    std::size_t line_start = 0;
    std::size_t stray_end = 0;      // one past the last character reported as unexpected
    bool bracket_comments = false;  // the dialect's: `[` starts a comment anywhere
    // The next place of each byte that stops the plain run of a string literal, as last found
    // (see next_place).
    std::array<std::size_t, 4> string_stops{};
};

// The bytes that end the plain run of a string literal: its end, an escape, a line end.
constexpr std::array<char, 4> kStringStops = {'"', '\\', '\n', '\r'};

// The place of `byte` at or after the lexer's place (the text's size when there is none).
// `found` holds the place found before and is searched again only once the lexer has passed
// it, so that each byte is searched for once over the whole text (with memchr).
std::size_t next_place(const Lexer& lexer, char byte, std::size_t& found) {
    if (found < lexer.at) {
        const std::size_t at = lexer.text.find(byte, lexer.at);
        found = at == std::string_view::npos ? lexer.text.size() : at;
    }
    return found;
}

Token make_token(const Lexer& lexer, TokenKind kind, std::size_t start) {
    Token token;
    token.kind = kind;
    token.file = static_cast<std::uint8_t>(lexer.file);
    token.line = lexer.line;
    token.column = column_at(start, lexer.line_start);
    token.text = lexer.text.substr(start, lexer.at - start);
    token.order = lexer.state.lex.lexed;
    return token;
}

// Appends the token from `start` to the current place, made where it is kept (a token made
// aside and copied in is written twice).
[[gnu::always_inline]] inline Token& append_token(std::vector<Token>& tokens, const Lexer& lexer,
                                                  TokenKind kind, std::size_t start) {
    return tokens.emplace_back(Token{
        .kind = kind,
        .file = static_cast<std::uint8_t>(lexer.file),
        .column = column_at(start, lexer.line_start),
        .line = lexer.line,
        .order = lexer.state.lex.lexed++,
        .text = std::string_view(lexer.text.data() + start, lexer.at - start),
    });
}

// The same when the tokens are full: kept apart, so that the common case below has no growing
// in it and costs a few stores.
[[gnu::noinline]] Token& append_growing(std::vector<Token>& tokens, const Lexer& lexer,
                                        TokenKind kind, std::size_t start) {
    tokens.reserve(2 * tokens.capacity() + 16);
    return append_token(tokens, lexer, kind, start);
}

[[gnu::always_inline]] inline Token& push(Lexer& lexer, TokenKind kind, std::size_t start) {
    std::vector<Token>& tokens = lexer.state.lex.tokens;
    if (tokens.size() == tokens.capacity()) [[unlikely]] {
        return append_growing(tokens, lexer, kind, start);
    }
    return append_token(tokens, lexer, kind, start);
}

void new_line(Lexer& lexer) {
    ++lexer.line;
    lexer.line_start = lexer.at;
}

// Steps over one line end at `at` (LF, CR LF or CR); false when there is none.
bool skip_line_end(Lexer& lexer) {
    const char c = lexer.text[lexer.at];
    if (c == '\n' || c == '\r') {
        ++lexer.at;
        if (c == '\r' && lexer.at < lexer.text.size() && lexer.text[lexer.at] == '\n') ++lexer.at;
        new_line(lexer);
        return true;
    }
    return false;
}

void skip_to_line_end(Lexer& lexer) {
    while (lexer.at < lexer.text.size() && lexer.text[lexer.at] != '\n' &&
           lexer.text[lexer.at] != '\r') {
        ++lexer.at;
    }
}

// Whether only blanks stand before `at` on its line. A `[` there starts a comment in `.txt`
// too, where it means nothing else: a file of #defines with either dialect's comments serves
// sources of both.
bool at_line_start(const Lexer& lexer) {
    for (std::size_t i = lexer.line_start; i < lexer.at; ++i) {
        if (lexer.text[i] != ' ' && lexer.text[i] != '\t') return false;
    }
    return true;
}

void error_here(Lexer& lexer, std::size_t start, std::string_view message) {
    Token at = make_token(lexer, TokenKind::end, start);
    add_error(lexer.state, at, message);
}

// Steps over a /* */ comment that starts at `at`.
void skip_block_comment(Lexer& lexer) {
    const std::size_t start = lexer.at;
    const std::uint32_t line = lexer.line;
    const std::size_t line_start = lexer.line_start;
    lexer.at += 2;
    while (lexer.at < lexer.text.size()) {
        if (lexer.text[lexer.at] == '*' && lexer.at + 1 < lexer.text.size() &&
            lexer.text[lexer.at + 1] == '/') {
            lexer.at += 2;
            return;
        }
        if (!skip_line_end(lexer)) ++lexer.at;
    }
    Token token = make_token(lexer, TokenKind::end, start);
    token.line = line;
    token.column = column_at(start, line_start);
    add_error(lexer.state, token, "unterminated comment");
}

// A string literal from the opening quote at `at` to its closing quote on the same line.
void lex_string(Lexer& lexer) {
    const std::size_t start = lexer.at;
    ++lexer.at;
    while (lexer.at < lexer.text.size()) {
        // Plain bytes up to the next quote, backslash or line end.
        std::size_t stop = lexer.text.size();
        for (std::size_t k = 0; k < kStringStops.size(); ++k) {
            stop = std::min(stop, next_place(lexer, kStringStops[k], lexer.string_stops[k]));
        }
        lexer.at = stop;
        if (lexer.at == lexer.text.size()) break;
        const char c = lexer.text[lexer.at];
        if (c == '"') {
            Token& token = push(lexer, TokenKind::string, start);
            token.text = lexer.text.substr(start + 1, lexer.at - start - 1);
            ++lexer.at;
            return;
        }
        if (c == '\n' || c == '\r') break;
        lexer.at += (c == '\\' && lexer.at + 1 < lexer.text.size() &&
                     lexer.text[lexer.at + 1] != '\n' && lexer.text[lexer.at + 1] != '\r')
                        ? 2
                        : 1;
    }
    error_here(lexer, start, "unterminated string");
}

void lex_number(Lexer& lexer) {
    const std::size_t start = lexer.at;
    std::uint32_t value = 0;
    while (lexer.at < lexer.text.size() && is_digit(lexer.text[lexer.at])) {
        value = std::min<std::uint32_t>(value * 10 + (lexer.text[lexer.at] - '0'), 65536);
        ++lexer.at;
    }
    push(lexer, TokenKind::number, start).number = value;
}

void lex_name(Lexer& lexer, TokenKind kind) {
    const std::size_t start = lexer.at;
    if (kind == TokenKind::directive) ++lexer.at;
    while (lexer.at < lexer.text.size() && has_class(lexer.text[lexer.at], kNameChar)) {
        ++lexer.at;
    }
    push(lexer, kind, start);
    if (kind == TokenKind::directive) {
        std::size_t& first = lexer.state.lex.first_directive;
        first = std::min(first, lexer.state.lex.tokens.size() - 1);
    }
}

// `name` in the folder of the including file: the including path up to its last '/' or '\',
// then `name` as written. An absolute `name` is taken as it is.
std::string include_path(const std::string& including, std::string_view name) {
    const bool absolute =
        name.starts_with('/') || name.starts_with('\\') || (name.size() > 1 && name[1] == ':');
    const std::size_t folder_end = including.find_last_of("/\\");
    if (absolute || folder_end == std::string::npos) return std::string(name);
    std::string path = including.substr(0, folder_end + 1);
    path += name;
    return path;
}

std::string normal_form(const std::string& path) {
    return platform::utf8_from_path(platform::path_from_utf8(path).lexically_normal());
}

// `#include "file"`: the directive token is the last one in state.lex.tokens; it is taken out and
// replaced by the file's tokens.
void follow_include(Lexer& lexer) {
    CompileState& state = lexer.state;
    const Token directive = state.lex.tokens.back();
    state.lex.tokens.pop_back();
    while (lexer.at < lexer.text.size() &&
           (lexer.text[lexer.at] == ' ' || lexer.text[lexer.at] == '\t')) {
        ++lexer.at;
    }
    if (lexer.at >= lexer.text.size() || lexer.text[lexer.at] != '"') {
        add_error(state, directive, "#include needs a file name in quotes");
        skip_to_line_end(lexer);  // what stands there is no code either
        return;
    }
    const std::size_t before = state.lex.tokens.size();
    lex_string(lexer);
    if (state.lex.tokens.size() == before) return;  // unterminated: already reported
    const Token name = state.lex.tokens.back();
    state.lex.tokens.pop_back();

    const std::string path = include_path(state.lex.files[lexer.file].path, name.text);
    const std::string normal = normal_form(path);
    for (std::size_t open : state.lex.include_stack) {
        if (normal_form(state.lex.files[open].path) == normal) {
            add_error(state, directive, {"#include \"", name.text, "\" includes itself"});
            return;
        }
    }
    if (++state.lex.includes > kMostIncludes) {
        add_error(state, directive,
                  "more than " + std::to_string(kMostIncludes) + " #include lines");
        return;
    }
    std::optional<std::string> text = (*state.read_file)(path);
    if (!text) {
        add_error(state, directive, {"#include \"", name.text, "\" not found"});
        return;
    }
    if (state.lex.files.size() >= kMostFiles) {
        add_error(state, directive,
                  {"more than ", std::to_string(kMostFiles - 1), " files #included"});
        return;
    }
    auto owned = std::make_unique<const std::string>(std::move(*text));
    const std::string_view view = *owned;
    state.lex.files.push_back({path, view, std::move(owned), lexer.file, directive.line});
    lex_file(state, state.lex.files.size() - 1);
}

// The operator at `at` that may be one byte or two, longest first: its length, or 0 when there
// is none. Brackets and separators, always one byte, are taken by lex_one itself.
std::size_t operator_length(std::string_view rest) {
    const char next = rest.size() > 1 ? rest[1] : 0;
    switch (rest[0]) {
        case '=':
        case '!':
        case '<':
        case '>':
        case '*':
        case '/':
            return next == '=' ? 2 : 1;
        case '+':
        case '-':
            return next == '=' || next == rest[0] ? 2 : 1;
        case '&':
        case '|':
            return next == rest[0] ? 2 : 0;
        default:
            return 0;
    }
}

void push_operator(Lexer& lexer, std::size_t length) {
    lexer.at += length;
    Token& token = push(lexer, TokenKind::punct, lexer.at - length);
    token.number = punct_code(token.text);
}

bool lex_operator(Lexer& lexer) {
    const std::size_t length = operator_length(lexer.text.substr(lexer.at));
    if (length == 0) return false;
    push_operator(lexer, length);
    return true;
}

// A byte that starts no token. A run of them is one fault: binary junk gives one message, not
// one per byte. Kept apart: it is rare, and its message would weigh on the common path.
[[gnu::noinline]] void lex_stray(Lexer& lexer) {
    const char c = lexer.text[lexer.at];
    const std::size_t start = lexer.at;
    ++lexer.at;
    if (start != lexer.stray_end || start == 0) {
        error_here(lexer, start, concat({"unexpected character '", std::string_view(&c, 1), "'"}));
    }
    lexer.stray_end = lexer.at;
}

// The byte after the lexer's place, or 0 at the end of the text.
char next_byte(const Lexer& lexer) {
    return lexer.at + 1 < lexer.text.size() ? lexer.text[lexer.at + 1] : '\0';
}

// One token, or the blanks, line end or comment at the lexer's place, chosen by its first byte.
void lex_one(Lexer& lexer) {
    const char c = lexer.text[lexer.at];
    // Names first: they are most of the tokens, and no other kind starts with their bytes.
    if (has_class(c, kNameStart)) {
        lex_name(lexer, TokenKind::name);
        return;
    }
    switch (c) {
        case ' ':
        case '\t':
        case '\f':
        case '\v':
            ++lexer.at;
            while (lexer.at < lexer.text.size() && has_class(lexer.text[lexer.at], kBlank)) {
                ++lexer.at;
            }
            return;
        case '\n':
        case '\r':
            skip_line_end(lexer);
            return;
        case '/':
            if (next_byte(lexer) == '/') {
                skip_to_line_end(lexer);
            } else if (next_byte(lexer) == '*') {
                skip_block_comment(lexer);
            } else {
                lex_operator(lexer);
            }
            return;
        case '[':
            if (lexer.bracket_comments || at_line_start(lexer)) {
                skip_to_line_end(lexer);
            } else {
                lex_stray(lexer);
            }
            return;
        case '(':
        case ')':
        case ',':
        case ';':
        case '{':
        case '}':
        case ':':
            push_operator(lexer, 1);  // never the first of two
            return;
        case '"':
            lex_string(lexer);
            return;
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            lex_number(lexer);
            return;
        case '#':
            if (is_name_start(next_byte(lexer))) {
                lex_name(lexer, TokenKind::directive);
                if (lexer.state.lex.tokens.back().text == "#include") follow_include(lexer);
            } else {
                lex_stray(lexer);
            }
            return;
        default:
            if (!lex_operator(lexer)) lex_stray(lexer);
            return;
    }
}

}  // namespace

void lex_file(CompileState& state, std::size_t file) {
    state.lex.include_stack.push_back(file);
    state.lexing = true;
    Lexer lexer{state, file, state.lex.files[file].text};
    lexer.bracket_comments = rules_of(state.dialect).bracket_comments;
    while (lexer.at < lexer.text.size()) lex_one(lexer);
    state.lex.include_stack.pop_back();
}

std::optional<Token> lex_value(std::string_view text, const Token& at) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    std::size_t end = text.size();
    while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    text = text.substr(start, end - start);
    if (text.empty()) return std::nullopt;
    Token token = at;
    token.text = text;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        token.kind = TokenKind::string;
        token.text = text.substr(1, text.size() - 2);
        return token;
    }
    std::size_t i = 0;
    if (is_digit(text[0])) {
        std::uint32_t value = 0;
        for (; i < text.size() && is_digit(text[i]); ++i) {
            value = std::min<std::uint32_t>(value * 10 + (text[i] - '0'), 65536);
        }
        token.kind = TokenKind::number;
        token.number = value;
    } else if (is_name_start(text[0])) {
        while (i < text.size() && is_name_char(text[i])) ++i;
        token.kind = TokenKind::name;
    }
    if (i != text.size()) return std::nullopt;
    return token;
}

}  // namespace agilogic
