#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A single-byte code page (437, 850, 852, 866, 1250, 1251, 1252, ...) as the system's own
// converter defines it: the Unicode character of each of the 256 bytes. A byte that the page
// leaves undefined (0x81 in 1252, say) stands for the character of the same number (U+0081), as
// Windows' converter has it, so that every byte string goes to UTF-8 and comes back unchanged.
struct CodePage {
    unsigned number = 0;
    std::array<char32_t, 256> characters{};
    // The way back: (character, byte) for every byte, sorted by character; where two bytes give
    // one character, the lower byte.
    std::array<std::pair<char32_t, std::uint8_t>, 256> bytes_by_character{};
};

// The code page of that number, read from the system's converter (iconv on POSIX systems,
// MultiByteToWideChar on Windows); nothing when the system does not know it or when it is not a
// single-byte page.
std::optional<CodePage> load_code_page(unsigned number);

// `bytes` of the page as UTF-8.
std::string code_page_to_utf8(const CodePage& page, std::span<const std::uint8_t> bytes);

// The result of turning UTF-8 text back into bytes of a page.
struct CodePageBytes {
    enum class Problem {
        none,
        invalid_utf8,  // `text` is not UTF-8 from `at` on
        no_byte,       // `character` (at byte `at` of `text`) has no byte in the page
    };
    Problem problem = Problem::none;
    std::vector<std::uint8_t> bytes;  // the whole text when there is no problem
    char32_t character = 0;
    std::size_t at = 0;
};

// UTF-8 `text` as bytes of the page; stops at the first character the page cannot hold.
CodePageBytes utf8_to_code_page(const CodePage& page, std::string_view text);

// "U+00E4" for a character, as messages name it.
std::string character_name(char32_t character);

// Bounds: both conversions read only inside their input and grow only their own result.

}  // namespace platform
