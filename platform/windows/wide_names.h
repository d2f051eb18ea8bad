#pragma once

#include <string>

#include "platform/unicode.h"

namespace platform {

// The UTF-16 form of a UTF-8 name, as Windows' wide interfaces (_wfopen, CreateFileW, ...)
// take it. wchar_t holds one UTF-16 code unit on Windows.
inline std::wstring wide_name(const std::string& name) {
    const std::u16string units = utf16_from_utf8(name);
    return std::wstring(units.begin(), units.end());
}

// The UTF-8 form of a name that a wide interface gave.
inline std::string utf8_name(const std::wstring& name) {
    return utf8_from_utf16(std::u16string(name.begin(), name.end()));
}

}  // namespace platform
