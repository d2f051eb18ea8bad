#pragma once

#include <cstdio>

// The tools report every resource they cannot find on standard error, which is unbuffered: an
// input with thousands of directory entries makes thousands of write calls, which cost more than
// the lookups themselves. Fuzz targets buffer it fully instead (libFuzzer runs with
// -close_fd_mask=2 discard it anyway; sanitizer reports do not go through it).
inline void buffer_stderr() {
    static char buffer[1 << 16];
    static const bool buffered = std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer) == 0;
    (void)buffered;
}
