#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "platform/command_line.h"
#include "platform/windows/wide_names.h"

namespace platform {

namespace {

// The console's output code page before the program changed it; 0 when it was not changed.
// The one place that outlives the run: the handler that restores it at exit takes no argument.
UINT console_code_page_before = 0;

void restore_console_code_page() {
    // What the C runtime still holds is written in the code page it was meant for.
    std::fflush(stdout);
    std::fflush(stderr);
    SetConsoleOutputCP(console_code_page_before);
}

// A console shows the bytes a program writes in its output code page, the OEM one (437, 850,
// 866, ...) unless changed; the tools write UTF-8, and the C runtime hands the bytes to the
// console as they are in its "C" locale, which the tools never change. Windows 10 and later
// show UTF-8 in a console set to code page 65001. The console belongs to the Command Prompt
// too, so its page is put back when the program ends.
void show_utf8_on_console() {
    const UINT before = GetConsoleOutputCP();
    if (before == 0 || before == CP_UTF8) return;  // no console, or already UTF-8
    if (!SetConsoleOutputCP(CP_UTF8)) return;
    console_code_page_before = before;
    std::atexit(restore_console_code_page);
}

// Text in the ANSI code page, as the C runtime gives `argv`, as UTF-8.
std::string utf8_from_ansi(const char* text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 1) return std::string();
    std::wstring units(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, units.data(), length);
    units.pop_back();  // the terminating zero
    return utf8_name(units);
}

}  // namespace

// The arguments are split from the UTF-16 command line by the system's own rules
// (CommandLineToArgvW, the rules the C runtime follows too); the C runtime's `argv` holds them
// converted to the ANSI code page, where a character outside it is lost, and is used only when
// the system cannot split the line.
Arguments command_line_arguments(int argc, char** argv) {
    show_utf8_on_console();
    Arguments arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        for (int i = 1; i < argc; ++i) arguments.text.push_back(utf8_from_ansi(argv[i]));
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = wide[i];
        arguments.text.push_back(utf8_name(argument));
        arguments.units.emplace_back(argument.begin(), argument.end());
    }
    LocalFree(wide);
    return arguments;
}

}  // namespace platform
