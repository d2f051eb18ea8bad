#include "platform/code_page_system.h"

#include <windows.h>

namespace platform {

bool system_code_page_characters(unsigned number, std::array<char32_t, 256>& characters) {
    CPINFO info;
    if (!IsValidCodePage(number) || !GetCPInfo(number, &info) || info.MaxCharSize != 1) {
        return false;
    }
    for (unsigned b = 0; b < 256; ++b) {
        const char in = static_cast<char>(b);
        wchar_t out[2] = {};
        const int produced = MultiByteToWideChar(number, MB_ERR_INVALID_CHARS, &in, 1, out, 2);
        // A byte the page leaves undefined fails with MB_ERR_INVALID_CHARS; it stands for the
        // character of its own number, as the conversion without that flag gives for most.
        if (produced == 0) {
            characters[b] = b;
        } else if (produced == 1) {
            characters[b] = out[0];
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace platform
