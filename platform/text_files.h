#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Opens `path` for writing text, creating it or cutting it to nothing: each '\n' written becomes
// the system's line end (text_line_end). Returns null with errno set when it cannot.
std::FILE* open_text_for_writing(const std::string& path);

// Makes standard output carry bytes as they are written, without turning '\n' into the
// system's line end: for a file sent there whole.
void binary_standard_output();

// The bytes that end a line in a text file written by open_text_for_writing.
const char* text_line_end();

}  // namespace platform
