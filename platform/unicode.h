#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Unicode text in its two forms: UTF-8, the form every name and text takes inside the tools,
// and UTF-16, the form of Windows' own interfaces.
namespace platform {

// Appends `character` to `out` in UTF-8.
void append_utf8(std::string& out, char32_t character);

// Decodes the UTF-8 character at `text[at]`, advancing `at` past it; nothing (and `at` left as
// it was) for bytes that are not UTF-8: overlong forms, surrogates and values past U+10FFFF
// included. `at` must be below text.size().
std::optional<char32_t> next_utf8(std::string_view text, std::size_t& at);

// UTF-8 `text` as UTF-16 code units. A surrogate written alone in UTF-8's three-byte form (as
// utf8_from_utf16 writes one that has no partner) becomes that code unit again; every other
// byte that is not UTF-8 becomes U+FFFD.
std::u16string utf16_from_utf8(std::string_view text);

// UTF-16 `units` as UTF-8. A surrogate without its partner, which a Windows file name may hold,
// is written in UTF-8's three-byte form, so that utf16_from_utf8 gives the same units back.
std::string utf8_from_utf16(std::u16string_view units);

// Bounds: the conversions read only inside their input and grow only their own result.

}  // namespace platform
