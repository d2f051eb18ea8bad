/*
 * Lists a folder's entries and deletes single files through the wide Windows calls. Names arrive
 * as UTF-8, are converted to UTF-16 for each call, and found names are converted back. Failures
 * are reported as errno values: the listing sets errno and returns nothing, while the removal
 * returns the number itself.
 */
#include "platform/folder_files.h"

#include <windows.h>

#include <cerrno>

namespace platform {

namespace {

std::wstring wide(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // A size of 0 stands for an empty text or a failed conversion; both give an empty string.
    std::wstring result(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                            size);
    }
    return result;
}

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // With length -1 the size counts the terminator, so 1 means an empty name and 0 a failure.
    if (size <= 1) return {};
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.pop_back();  // the terminator
    return result;
}

int errno_of(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        default:
            return EIO;
    }
}

}  // namespace

std::optional<std::vector<std::string>> folder_entries(const std::string& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        // Set only on failure; an empty vector is a successful result.
        errno = errno_of(GetLastError());
        return std::nullopt;
    }
    std::vector<std::string> names;
    do {
        const std::string name = utf8(found.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

int remove_file(const std::string& path) {
    return DeleteFileW(wide(path).c_str()) ? 0 : errno_of(GetLastError());
}

}  // namespace platform
