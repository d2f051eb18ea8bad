#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/command_line.h"

namespace platform {

// The narrow arguments are the C runtime's, converted from the same UTF-16 command line; the
// wide ones are split from it by the system's own rules. Where the two splits disagree on the
// count (quoting that the two read differently), no UTF-16 arguments are given rather than
// mismatched ones.
Arguments command_line_arguments(int argc, char** argv) {
    Arguments arguments;
    if (argc > 1) arguments.text.assign(argv + 1, argv + argc);
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return arguments;
    if (count == argc) {
        for (int i = 1; i < count; ++i) {
            const wchar_t* argument = wide[i];
            std::u16string units;
            for (const wchar_t* unit = argument; *unit != L'\0'; ++unit) {
                units.push_back(static_cast<char16_t>(*unit));
            }
            arguments.units.push_back(std::move(units));
        }
    }
    LocalFree(wide);
    return arguments;
}

}  // namespace platform
