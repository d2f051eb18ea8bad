#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace platform {

// Creates one folder from a relative path; whether it worked is not reported.
void make_folder(const std::string& path);

// Writes `bytes` to `path`, creating it or replacing what an existing file held. On failure
// reports the name with the system's error text (as perror does) and returns false.
bool overwrite_file(const std::string& path, std::span<const std::uint8_t> bytes);

// Opens `path` for reading bytes, as fopen with "rb" does, but never waits: a FIFO that no
// program writes to opens at once and reads as empty. Nothing (errno set) when it does not open.
std::FILE* open_for_reading(const std::string& path);

// True when `file`, opened for reading, is a folder. POSIX systems open a folder for reading,
// and what a seek or a read in it then gives depends on the file system (tmpfs refuses the seek
// to its end with EINVAL, ext4 allows it and refuses the read with EISDIR): a reader of whole
// files asks this first, so that a folder is reported as one (EISDIR) on every file system.
bool is_folder(std::FILE* file);

// True when something of that name is there: a file, a folder, or a link, also a link to
// nothing or a file that cannot be read. A name taken so is never written over unasked.
bool name_exists(const std::filesystem::path& path);

// Renames `from` over `to` in one step, replacing a file that `to` names. Both must be on the
// same file system. Returns false and sets `error` when the rename failed.
bool replace_file(const std::string& from, const std::string& to, std::error_code& error);

}  // namespace platform
