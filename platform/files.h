#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

// How the tools name, open, list, create and rename files
//
// Every file and folder name inside the tools is UTF-8 text in a std::string: the arguments
// (from platform::command_line_arguments), the names found in folders, and the names printed in
// messages. Names go to the system only through the functions of platform/: the ones below,
// platform/write_replacing.h (write_replacing, write_new_file, write_in_place),
// platform/replace_files.h and platform/text_files.h. On Windows they hand the names to the
// system's UTF-16 interfaces, so that C:\Users\Jürgen, Документы or 日本語 work whatever the
// system's ANSI code page; on other systems the bytes go to the system as they are.
//
// Outside platform/, never give a name to std::fopen, std::remove, std::rename, an
// std::ifstream/ofstream, or to std::filesystem as a std::string or const char*: on Windows
// those convert it from the ANSI code page, and a name outside that page is lost (it reaches
// the system as "????"). Where std::filesystem is needed, make the path with path_from_utf8 and
// take names back out with utf8_from_path, never with path.string().
namespace platform {

// The std::filesystem path of the UTF-8 name `name`, and the UTF-8 name of a path.
std::filesystem::path path_from_utf8(const std::string& name);
std::string utf8_from_path(const std::filesystem::path& path);

// Opens `path` for reading bytes, as fopen with "rb" does, but never waits: a FIFO that no
// program writes to opens at once and reads as empty. Nothing (errno set) when it does not open.
std::FILE* open_for_reading(const std::string& path);

// Opens what stands at `path` for writing bytes, as fopen with "wb" does: a file is created or
// cut to nothing. Nothing (errno set) when it does not open.
std::FILE* open_for_writing(const std::string& path);

// Writes `bytes` to `path`, creating it or replacing what an existing file held. On failure
// reports the name with the system's error text (as perror does) and returns false.
bool overwrite_file(const std::string& path, std::span<const std::uint8_t> bytes);

// Creates one folder; whether it worked is not reported.
void make_folder(const std::string& path);

// True when `file`, opened for reading, is a folder. POSIX systems open a folder for reading,
// and what a seek or a read in it then gives depends on the file system (tmpfs refuses the seek
// to its end with EINVAL, ext4 allows it and refuses the read with EISDIR): a reader of whole
// files asks this first, so that a folder is reported as one (EISDIR) on every file system.
bool is_folder(std::FILE* file);

// The length of `file`, opened for reading, when it is a regular file; nothing for a folder, a
// FIFO or a device, whose length a reader finds another way.
std::optional<std::uint64_t> regular_file_length(std::FILE* file);

// True when something of that name is there: a file, a folder, or a link, also a link to
// nothing or a file that cannot be read. A name taken so is never written over unasked.
bool name_exists(const std::string& path);

// True when `path` leads to something that is there, through any links: unlike name_exists,
// false for a link to nothing.
bool target_exists(const std::string& path);

// True when `path` is a folder or a link to one.
bool is_folder(const std::string& path);

// The length in bytes of the file `path` (a link followed); nothing when it cannot be told.
std::optional<std::uintmax_t> file_size(const std::string& path);

// The names (not paths) of the entries of `folder` ("." for the current one), without "." and
// "..", sorted bytewise: those read before any error, none when the folder cannot be read.
std::vector<std::string> folder_entries(const std::string& folder);

// As folder_entries, but nothing (errno set) when the folder cannot be read to its end, for a
// caller that must tell an unreadable folder from an empty one.
std::optional<std::vector<std::string>> readable_folder_entries(const std::string& folder);

// Removes the file (or empty folder, or link) `path`; false (errno set) when nothing was
// removed.
bool remove_file(const std::string& path);

// Renames `from` over `to` in one step, replacing a file that `to` names. Both must be on the
// same file system. Returns false and sets `error` when the rename failed.
bool replace_file(const std::string& from, const std::string& to, std::error_code& error);

}  // namespace platform
