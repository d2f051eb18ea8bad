#include "agidata/lzw_compress.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#include "agidata/lzw_decoder.h"

namespace agidata {

namespace {

// The interpreters' decoders hold this many entries and make one for every code they expand
// after a reset, with no bound check. The encoder keeps their `next_code` below it.
constexpr int kInterpreterTableEntries = 18041;

// Once the dictionary is full, the compression ratio since the last reset is looked at every
// this many input bytes; when it has fallen since the last look, a new dictionary starts.
constexpr std::size_t kRatioCheckGap = 10000;

// With a full dictionary the longest match is not always the best one; a shorter one is tried
// when the match after the longest is shorter than this.
constexpr std::size_t kTryShorterBelow = 4;

constexpr std::size_t kDictionaryKeys = std::size_t{kLzwTableSize} * 256;

// Codes go into `bytes`, whole 32-bit groups at once. The buffer is the workspace's, kept
// between calls; it grows when a stream needs more, and only the bytes written count.
struct BitWriter {
    std::vector<std::uint8_t>* buffer = nullptr;
    std::uint8_t* bytes = nullptr;  // buffer's bytes
    std::size_t capacity = 0;       // buffer's size
    std::size_t size = 0;           // bytes of `bytes` written
    std::uint64_t pending = 0;      // bits not yet in `bytes`, the next one at bit 0
    int pending_count = 0;
};

void reserve_bytes(BitWriter& writer, std::size_t capacity) {
    if (writer.buffer->size() < capacity) writer.buffer->resize(capacity);
    writer.bytes = writer.buffer->data();
    writer.capacity = writer.buffer->size();
}

inline void put_code(BitWriter& writer, int code, int width) {
    writer.pending |= static_cast<std::uint64_t>(code) << writer.pending_count;
    writer.pending_count += width;
    if (writer.pending_count >= 32) {
        if (writer.capacity - writer.size < 4) reserve_bytes(writer, writer.size * 2 + 8);
        std::uint8_t* out = writer.bytes + writer.size;
        for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(writer.pending >> (8 * i));
        writer.size += 4;
        writer.pending >>= 32;
        writer.pending_count -= 32;
    }
}

// Writes out the bits still pending, the last byte padded with zero bits, and gives the stream.
std::span<const std::uint8_t> finish_bytes(BitWriter& writer) {
    reserve_bytes(writer, writer.size + 8);
    while (writer.pending_count > 0) {
        writer.bytes[writer.size++] = static_cast<std::uint8_t>(writer.pending);
        writer.pending >>= 8;
        writer.pending_count -= 8;
    }
    return std::span<const std::uint8_t>(writer.bytes, writer.size);
}

// The strings of the current dictionary, keyed by (code of the string, next byte): a direct
// table with a row for every code the dictionary can hold and a place in it for every byte value
// the data holds, 0 for no such string (no entry has code 0). One load per byte matched, where a
// hash table needs a multiply, a probe and a compare on the path from one byte to the next.
// Rows are only as wide as the data needs: resources often use a few dozen byte values, and
// narrow rows keep the places in use close together, so that more of them stay cached. The
// dictionary never holds more than about 1,800 entries at once.
// The tables are those of a workspace, all zero when a call starts.
struct Dictionary {
    std::uint16_t* codes;  // kLzwTableSize * 256
    // The key of each entry made since the last reset, so that a reset empties only those.
    std::uint32_t* entry_keys;  // kLzwTableSize
    // Each byte value's place in a row: the values that the data holds numbered in order.
    std::array<std::uint8_t, 256> column{};
    int row_shift = 8;  // a row holds 1 << row_shift places
};

// Numbers the byte values that `data` holds and sizes the rows to fit them.
void fit_rows(Dictionary& d, std::span<const std::uint8_t> data) {
    std::array<bool, 256> present{};
    for (std::uint8_t byte : data) present[byte] = true;
    int values = 0;
    for (int byte = 0; byte < 256; ++byte) {
        if (present[static_cast<std::size_t>(byte)]) {
            d.column[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(values++);
        }
    }
    d.row_shift = std::bit_width(static_cast<unsigned>(std::max(values, 1) - 1));
}

inline std::uint32_t key_of(const Dictionary& d, int string, std::uint8_t byte) {
    return static_cast<std::uint32_t>(string) << d.row_shift | d.column[byte];
}

// The code of `string` followed by `byte`, or -1 when the dictionary holds no such string.
inline int find_longer(const Dictionary& d, int string, std::uint8_t byte) {
    int code = d.codes[key_of(d, string, byte)];
    return code != 0 ? code : -1;
}

inline void add_longer(Dictionary& d, int string, std::uint8_t byte, int code) {
    std::uint32_t key = key_of(d, string, byte);
    d.codes[key] = static_cast<std::uint16_t>(code);
    d.entry_keys[static_cast<std::size_t>(code)] = key;
}

// Empties the dictionary of the entries below `next_code`. The last code written may have made
// no entry; its key, left from before, then names a place that is empty or emptied here too.
void clear_entries(Dictionary& d, int next_code) {
    for (int code = kLzwFirstEntryAfterReset; code < next_code && code < kLzwTableSize; ++code) {
        d.codes[d.entry_keys[static_cast<std::size_t>(code)]] = 0;
    }
}

// What has been read and written since the last reset, and at the last look at the ratio.
struct RatioWatch {
    std::size_t start = 0;       // input position of the reset
    std::size_t start_bits = 0;  // bits written up to the reset
    std::size_t next_look = 0;   // input position of the next look
    std::size_t read = 0;        // input bytes and output bits between the reset and the last look
    std::size_t written = 0;
};

// The encoder's dictionary and a mirror of the decoder's `next_code` and width, which say at
// what width each code is read and what number the decoder gives its next entry.
struct Encoder {
    BitWriter writer;
    Dictionary dictionary;
    RatioWatch watch;
    int next_code = kLzwFirstEntry;
    int width = kLzwFirstWidth;
};

inline std::size_t bits_written(const BitWriter& writer) {
    return writer.size * 8 + static_cast<std::size_t>(writer.pending_count);
}

// Writes a code that the decoder expands; it then widens and makes an entry as the decoder
// does after every such code.
inline void put_expanded_code(Encoder& e, int code) {
    put_code(e.writer, code, e.width);
    if (e.next_code > (1 << e.width) - 2 && e.width < kLzwWidestCode) ++e.width;
    ++e.next_code;
}

// True when the decoder may expand one more code before a reset: its `next_code` stays below
// the interpreters' table size.
inline bool may_expand(const Encoder& e) {
    return e.next_code + 1 < kInterpreterTableEntries;
}

// True when the dictionary is full: the decoder makes no more entries that it can read back.
inline bool is_full(const Encoder& e) {
    return e.next_code >= kLzwTableSize;
}

// With a full dictionary, at the looks: true when the ratio since the reset has fallen since
// the last look. Like the reset that the interpreters' tables force, a new dictionary then pays.
bool ratio_fell(Encoder& e, std::size_t pos) {
    RatioWatch& w = e.watch;
    if (pos < w.next_look) return false;
    w.next_look = pos + kRatioCheckGap;
    std::size_t read = pos - w.start;
    std::size_t written = bits_written(e.writer) - w.start_bits;
    // read / written < w.read / w.written, in whole numbers.
    if (w.read > 0 && read * w.written < w.read * written) return true;
    w.read = read;
    w.written = written;
    return false;
}

// Emits a reset code and the byte at `pos`, which the decoder reads at 9 bits and writes as
// one byte.
void put_reset(Encoder& e, std::size_t pos, std::uint8_t literal) {
    put_code(e.writer, kLzwResetCode, e.width);
    clear_entries(e.dictionary, e.next_code);
    e.next_code = kLzwFirstEntryAfterReset;
    e.width = kLzwFirstWidth;
    e.watch = {pos, bits_written(e.writer), pos + kRatioCheckGap, 0, 0};
    put_code(e.writer, literal, e.width);
}

// The longest string of the dictionary at the start of the rest of the data: its code, the code
// of the string one byte shorter (when it is longer than one byte) and its length.
struct Match {
    int code;
    int shorter;
    std::size_t length;
};

inline Match longest_match(const Dictionary& d, std::span<const std::uint8_t> data,
                           std::size_t pos) {
    Match m{data[pos], -1, 1};
    std::size_t end = data.size() - pos;
    const std::uint8_t* at = data.data() + pos;
    while (m.length < end) {
        int longer = find_longer(d, m.code, at[m.length]);
        if (longer < 0) break;
        m.shorter = m.code;
        m.code = longer;
        ++m.length;
    }
    return m;
}

}  // namespace

std::span<const std::uint8_t> lzw_compress(std::span<const std::uint8_t> data,
                                           LzwWorkspace& workspace) {
    if (workspace.codes.empty()) {
        workspace.codes.assign(kDictionaryKeys, 0);
        workspace.entry_keys.assign(kLzwTableSize, 0);
    }
    Encoder e{BitWriter{&workspace.bytes},
              {workspace.codes.data(), workspace.entry_keys.data()},
              RatioWatch{},
              kLzwFirstEntry,
              kLzwFirstWidth};
    fit_rows(e.dictionary, data);
    // Enough for text-like data; the buffer grows for data that compresses less.
    reserve_bytes(e.writer, data.size() * 5 / 8 + 16);
    // The decoder takes this first code as its previous code and writes nothing for it.
    put_code(e.writer, kLzwResetCode, e.width);
    e.watch.next_look = kRatioCheckGap;
    std::size_t pos = 0;
    // The longest match at `pos`, found while looking ahead; length 0 when not known.
    Match ahead{0, -1, 0};
    while (pos < data.size()) {
        int written;  // the code of the string just written
        if (!may_expand(e) || (is_full(e) && ratio_fell(e, pos))) {
            written = data[pos];
            put_reset(e, pos, data[pos]);
            ++pos;
            ahead.length = 0;
        } else {
            Match m = ahead.length > 0 ? ahead : longest_match(e.dictionary, data, pos);
            ahead.length = 0;
            if (is_full(e) && m.length > 1 && pos + m.length < data.size()) {
                // The dictionary no longer changes, so the match after this one is kept for the
                // next step. When the string one byte shorter leaves a match that reaches at
                // least two bytes further, two codes cover more that way.
                Match next = longest_match(e.dictionary, data, pos + m.length);
                Match overlapping{0, -1, 0};
                if (next.length < kTryShorterBelow) {
                    overlapping = longest_match(e.dictionary, data, pos + m.length - 1);
                }
                if (overlapping.length > next.length + 1) {
                    m = {m.shorter, -1, m.length - 1};
                    ahead = overlapping;
                } else {
                    ahead = next;
                }
            }
            pos += m.length;
            written = m.code;
            // The first code expanded makes entry 257, which can never be read (257 ends the
            // stream); the entries used here start at 258 like after a reset.
            put_expanded_code(e, written);
        }
        if (pos == data.size()) break;
        // The decoder makes this entry, the string just written and the next byte, when it
        // expands the next code; from 2048 on it makes entries that can never be read back.
        if (!is_full(e)) add_longer(e.dictionary, written, data[pos], e.next_code);
    }
    put_code(e.writer, kLzwEndCode, e.width);
    clear_entries(e.dictionary, e.next_code);
    return finish_bytes(e.writer);
}

std::vector<std::uint8_t> lzw_compress(std::span<const std::uint8_t> data) {
    LzwWorkspace workspace;
    std::span<const std::uint8_t> stream = lzw_compress(data, workspace);
    return std::vector<std::uint8_t>(stream.begin(), stream.end());
}

}  // namespace agidata
