#pragma once

#include <optional>
#include <string>

namespace agitools {

// The code page that a --charset value names: "437", "CP437" or "cp437"; nothing for anything
// else. Whether the system knows that page is for platform::load_code_page to say.
inline std::optional<unsigned> code_page_number(const std::string& given) {
    std::string digits = given;
    if (digits.size() > 2 && (digits[0] == 'C' || digits[0] == 'c') &&
        (digits[1] == 'P' || digits[1] == 'p')) {
        digits = digits.substr(2);
    }
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    unsigned number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    return number;
}

}  // namespace agitools
