#include "agidata/lzw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "agidata/lzw_decoder.h"

namespace agidata {

namespace {

// While the stream is well formed, every entry made since the last reset is the string written
// for the previous code plus the first byte of the string after it, and both already stand in
// the output side by side. Such an entry is expanded by copying those earlier output bytes
// instead of walking its chain; the chain tables are kept as well, for the codes that need them.
struct OutputCopies {
    std::array<std::uint32_t, kLzwTableSize> start{};
    std::array<std::uint16_t, kLzwTableSize> length{};
};

struct Expansion {
    LzwDecoder decoder;
    OutputCopies copies;
    std::span<std::uint8_t> output;
    std::size_t written = 0;
    int next_code = kLzwFirstEntry;
    int previous_code = 0;
    std::uint8_t first_byte = 0;
    // True while every code since the last reset (or the start) named a literal, an entry made
    // since then, or the entry being defined; only then do the copies hold.
    bool copying = true;
    // Where the string of `previous_code` stands in the output.
    std::size_t last_start = 0;
    std::size_t last_length = 0;
};

// Most strings are a few bytes long. They are copied as a fixed 16 bytes, which is much faster
// than a copy of variable length; the bytes after the string are written over by the next
// strings, or lie past the end of what the expansion yields.
constexpr std::size_t kShortString = 16;

// Copies kShortString bytes from `from` to `to`, where the string at `from` ends at or before
// `to`. The second half is loaded after the first is stored: when it overlaps `to`, only the
// bytes past the string's end differ.
inline void copy_short_string(std::uint8_t* to, const std::uint8_t* from) {
    std::uint64_t half;
    std::memcpy(&half, from, sizeof half);
    std::memcpy(to, &half, sizeof half);
    std::memcpy(&half, from + 8, sizeof half);
    std::memcpy(to + 8, &half, sizeof half);
}

// Grows the width at its fixed points and makes the entry for the code just expanded: the
// previous code's string followed by `first_byte`. `next_code` stops at kLzwTableSize, which
// changes nothing: no code can reach it.
void make_entry(Expansion& e) {
    if (e.next_code > e.decoder.grow_above) lzw_set_width(e.decoder, e.decoder.code_width + 1);
    if (e.next_code < kLzwTableSize) {
        auto entry = static_cast<std::size_t>(e.next_code);
        e.decoder.prefix_table[entry] = static_cast<std::uint16_t>(e.previous_code);
        e.decoder.suffix_table[entry] = e.first_byte;
        e.copies.start[entry] = static_cast<std::uint32_t>(e.last_start);
        e.copies.length[entry] = static_cast<std::uint16_t>(e.last_length + 1);
        ++e.next_code;
    }
}

// Records the string of `code`, `length` bytes just written at `start`, as the previous one.
// Returns false when the output is full.
bool finish_string(Expansion& e, int code, std::size_t start, std::size_t length) {
    std::size_t room = e.output.size() - start;
    if (length >= room) {
        e.written = e.output.size();
        return false;
    }
    e.first_byte = e.output[start];
    make_entry(e);
    e.previous_code = code;
    e.last_start = start;
    e.last_length = length;
    e.written = start + length;
    return true;
}

// Expands a literal, an entry made since the last reset, or the entry being defined (`code`
// equal to `next_code`), from the output written so far.
bool expand_by_copy(Expansion& e, int code) {
    std::uint8_t* out = e.output.data();
    std::size_t start = e.written;
    std::size_t room = e.output.size() - start;
    std::size_t length;
    if (code < 256) {
        out[start] = static_cast<std::uint8_t>(code);
        length = 1;
    } else if (code < e.next_code) {
        auto entry = static_cast<std::size_t>(code);
        length = e.copies.length[entry];
        const std::uint8_t* from = out + e.copies.start[entry];
        if (length <= kShortString && room >= kShortString) {
            copy_short_string(out + start, from);
        } else {
            // The entry's bytes end at or before `start`: the copy never overlaps.
            std::memcpy(out + start, from, std::min(length, room));
        }
    } else {
        // The previous string, which ends at `start`, followed by its own first byte.
        length = e.last_length + 1;
        if (length <= kShortString && room >= kShortString) {
            copy_short_string(out + start, out + e.last_start);
        } else {
            std::memcpy(out + start, out + e.last_start, std::min(e.last_length, room));
        }
        if (room > e.last_length) out[start + e.last_length] = out[e.last_start];
    }
    return finish_string(e, code, start, length);
}

// Expands any code by walking its chain through the tables. Returns false when the output is
// full or the chain is too long (reported; nothing is written for it).
bool expand_by_walk(Expansion& e, int code) {
    LzwDecoder& d = e.decoder;
    int top;
    if (code >= e.next_code) {
        d.string_stack[0] = e.first_byte;
        top = lzw_walk_chain(d, 1, e.previous_code);
    } else {
        top = lzw_walk_chain(d, 0, code);
    }
    if (top == kLzwChainTooLong) {
        std::fputs(kLzwChainError, stderr);
        return false;
    }
    std::size_t length = static_cast<std::size_t>(top) + 1;
    std::size_t count = std::min(length, e.output.size() - e.written);
    for (std::size_t i = 0; i < count; ++i) {
        e.output[e.written + i] = d.string_stack[length - 1 - i];
    }
    return finish_string(e, code, e.written, length);
}

// A reset code: a new dictionary at 9 bits, then one code that is written as one byte. Returns
// false when the input ends before that code.
bool handle_reset(Expansion& e) {
    e.next_code = kLzwFirstEntryAfterReset;
    lzw_set_width(e.decoder, kLzwFirstWidth);
    int code = lzw_read_code(e.decoder);
    if (code == kLzwInputEnd) return false;
    e.previous_code = code;
    e.first_byte = static_cast<std::uint8_t>(code);
    e.output[e.written] = e.first_byte;
    e.last_start = e.written;
    e.last_length = 1;
    ++e.written;
    // A code above 255 here leaves `previous_code` without its string in the output.
    e.copying = code <= 255;
    return true;
}

}  // namespace

std::size_t lzw_expand_using(std::span<const std::uint8_t> input, std::span<std::uint8_t> output,
                             LzwStrategy strategy) {
    Expansion e;
    // Output positions are kept in 32 bits.
    e.output = output.first(
        std::min<std::size_t>(output.size(), std::numeric_limits<std::uint32_t>::max()));
    e.decoder.input = input;
    lzw_set_width(e.decoder, kLzwFirstWidth);

    // The first code is taken as the previous one and not written.
    int code = lzw_read_code(e.decoder);
    if (code == kLzwInputEnd) return 0;
    e.previous_code = code;
    e.first_byte = static_cast<std::uint8_t>(code);
    bool may_copy = strategy == LzwStrategy::CopyWhenWellFormed;
    e.copying = may_copy;

    code = lzw_read_code(e.decoder);
    while (e.written < e.output.size() && code != kLzwEndCode && code != kLzwInputEnd) {
        bool more;
        if (code == kLzwResetCode) {
            more = handle_reset(e);
            e.copying = e.copying && may_copy;
        } else if (e.copying && code <= e.next_code) {
            more = expand_by_copy(e, code);
        } else {
            e.copying = false;
            more = expand_by_walk(e, code);
        }
        if (!more) break;
        code = lzw_read_code(e.decoder);
    }
    return e.written;
}

std::size_t lzw_expand(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
    return lzw_expand_using(input, output, LzwStrategy::CopyWhenWellFormed);
}

}  // namespace agidata
