/*
 * Starts other programs, either directly with their streams sent to files or through the shell
 * with a pipe, and waits for them to end. The direct way builds one command line from quoted
 * arguments, opens three inheritable handles and hands them to the child. The shell way drains the
 * pipe before it asks for the status. Both return -1 when nothing could be started.
 */
#include "platform/process.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/windows/wide_names.h"

namespace platform {

namespace {

// Appends `argument` so that the C runtime and CommandLineToArgvW split it off as one argument:
// quoted when it holds blanks or quotes (or is empty), with the backslashes before a quote
// doubled.
void append_quoted(std::wstring& line, const std::wstring& argument) {
    if (!line.empty()) line += L' ';
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (wchar_t unit : argument) {
        if (unit == L'\\') {
            ++backslashes;
            continue;
        }
        // n backslashes before a quote become 2n+1: the pairs stand for themselves and the odd one
        // escapes the quote. So one backslash and a quote come out as three backslashes and a
        // quote.
        if (unit == L'"') backslashes = 2 * backslashes + 1;
        line.append(backslashes, L'\\');
        backslashes = 0;
        line += unit;
    }
    // Trailing backslashes are doubled, or the last would escape the closing quote.
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

HANDLE open_inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    // TRUE marks the handle as inheritable; without it the child could not use it as a stream.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int run_program(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& output_path, const std::string& errors_path) {
    const std::wstring application = wide_name(program);
    std::wstring line;
    // The program's own name goes first, as the child's argument 0.
    append_quoted(line, application);
    for (const std::string& argument : arguments) append_quoted(line, wide_name(argument));

    // Reading from NUL gives the child an immediate end of input instead of the parent's input.
    HANDLE input = open_inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE output = open_inheritable(wide_name(output_path), GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE errors = open_inheritable(wide_name(errors_path), GENERIC_WRITE, CREATE_ALWAYS);
    int status = -1;
    if (input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE &&
        errors != INVALID_HANDLE_VALUE) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output;
        startup.hStdError = errors;
        PROCESS_INFORMATION process{};
        // CreateProcessW may write into the command line, so it gets the string's own mutable
        // buffer.
        if (CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                           nullptr, &startup, &process)) {
            DWORD code = 0;
            if (WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                GetExitCodeProcess(process.hProcess, &code)) {
                status = static_cast<int>(code);
            }
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        } else {
            // The program's own streams stay empty, so say there why it did not start.
            const std::string reason = "cannot start " + program + ": Windows error " +
                                       std::to_string(GetLastError()) + "\n";
            DWORD written = 0;
            WriteFile(errors, reason.data(), static_cast<DWORD>(reason.size()), &written, nullptr);
        }
    }
    for (HANDLE handle : {input, output, errors}) {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    return status;
}

int run_shell_command(const std::string& command, std::string* errors) {
    // The order matters: errors are sent to the pipe first, then ordinary output to NUL. Swapped,
    // both would go to NUL.
    std::string full = errors ? command + " 2>&1 1>NUL" : command;
    std::FILE* pipe = _wpopen(wide_name(full).c_str(), L"rb");
    if (pipe == nullptr) return -1;
    char chunk[4096];
    std::size_t got;
    std::string captured;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) captured.append(chunk, got);
    // Reading to the end comes first, so the command cannot block on a full pipe while _pclose
    // waits for it.
    const int status = _pclose(pipe);
    if (errors) *errors = captured;
    return status;
}

int current_process_id() {
    return static_cast<int>(GetCurrentProcessId());
}

}  // namespace platform
