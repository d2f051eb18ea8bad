#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace agilogic {

// ASCII letters compared without regard to case; other bytes as they are.
constexpr char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

struct CaseInsensitiveHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        std::size_t hash = 1469598103934665603ull;
        for (char c : text)
            hash = (hash ^ static_cast<unsigned char>(ascii_lower(c))) * 1099511628211ull;
        return hash;
    }
};

struct CaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
        }
        return true;
    }
};

// A table keyed by names matched without regard to letter case, looked up by string_view
// without making a string.
template <class Value>
using NameMap = std::unordered_map<std::string, Value, CaseInsensitiveHash, CaseInsensitiveEqual>;

// The same keyed by views into texts that outlive the table (a compile's source files).
template <class Value>
using NameViewMap =
    std::unordered_map<std::string_view, Value, CaseInsensitiveHash, CaseInsensitiveEqual>;

}  // namespace agilogic
