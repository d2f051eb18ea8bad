#pragma once

#include <string>
#include <string_view>

namespace agilogic {

// The one pair of functions that turns bytes into a string literal of the source and back:
// `\"`, `\\` and `\n` (byte 0A) are the escapes; every other byte stands as it is.

// Appends `bytes` to `out` as a string literal, quotes included.
void append_quoted(std::string& out, std::string_view bytes);

// Appends to `out` the bytes of the literal whose text between the quotes is `inside`. A
// backslash before any other character stays with it, as the interpreter reads its own
// escapes in texts.
void append_unquoted(std::string& out, std::string_view inside);

}  // namespace agilogic
