#include "extractor/lzw_compress.h"

#include "extractor/lzw_decoder.h"

namespace extractor {

namespace {

constexpr int kNoEntry = 0;

struct BitWriter {
    std::vector<std::uint8_t> bytes;
    std::uint32_t pending = 0;  // bits not yet in `bytes`, the next one at bit 0
    int pending_count = 0;
};

void put_code(BitWriter& writer, int code, int width) {
    writer.pending |= static_cast<std::uint32_t>(code) << writer.pending_count;
    writer.pending_count += width;
    while (writer.pending_count >= 8) {
        writer.bytes.push_back(static_cast<std::uint8_t>(writer.pending));
        writer.pending >>= 8;
        writer.pending_count -= 8;
    }
}

void flush_bits(BitWriter& writer) {
    if (writer.pending_count > 0) writer.bytes.push_back(static_cast<std::uint8_t>(writer.pending));
    writer.pending = 0;
    writer.pending_count = 0;
}

// The encoder's dictionary (code of string + byte -> code) and a mirror of the decoder's
// `next_code` and width, which say at what width each code is read and what number the
// decoder gives its next entry.
struct Encoder {
    BitWriter writer;
    std::vector<std::uint16_t> codes = std::vector<std::uint16_t>(kLzwTableSize * 256, kNoEntry);
    std::vector<std::size_t> used;  // slots of `codes` filled since the last reset
    int next_code = kLzwFirstEntry;
    int width = kLzwFirstWidth;
};

// Writes a code that the decoder expands; it then widens and makes an entry as the decoder
// does after every such code.
void put_expanded_code(Encoder& e, int code) {
    put_code(e.writer, code, e.width);
    if (e.next_code > (1 << e.width) - 2 && e.width < kLzwWidestCode) ++e.width;
    ++e.next_code;
}

void clear_dictionary(Encoder& e) {
    for (std::size_t slot : e.used) e.codes[slot] = kNoEntry;
    e.used.clear();
}

}  // namespace

std::vector<std::uint8_t> lzw_compress(std::span<const std::uint8_t> data) {
    Encoder e;
    // The decoder takes this first code as its previous code and writes nothing for it.
    put_code(e.writer, kLzwResetCode, e.width);
    std::size_t pos = 0;
    while (pos < data.size()) {
        int string = data[pos++];
        while (pos < data.size()) {
            std::uint16_t longer = e.codes[static_cast<std::size_t>(string) * 256 + data[pos]];
            if (longer == kNoEntry) break;
            string = longer;
            ++pos;
        }
        // The first code expanded makes entry 257, which can never be read (257 ends the
        // stream); the entries used here start at 258 like after a reset.
        put_expanded_code(e, string);
        if (pos == data.size()) break;
        if (e.next_code >= kLzwTableSize) {
            // The decoder could not store the next entry: start a new dictionary. The code
            // after a reset is read at 9 bits and written as one byte.
            put_code(e.writer, kLzwResetCode, e.width);
            e.next_code = kLzwFirstEntryAfterReset;
            e.width = kLzwFirstWidth;
            clear_dictionary(e);
            string = data[pos++];
            put_code(e.writer, string, e.width);
            if (pos == data.size()) break;
        }
        // The decoder makes this entry when it expands the next code.
        std::size_t slot = static_cast<std::size_t>(string) * 256 + data[pos];
        e.codes[slot] = static_cast<std::uint16_t>(e.next_code);
        e.used.push_back(slot);
    }
    put_code(e.writer, kLzwEndCode, e.width);
    flush_bits(e.writer);
    return e.writer.bytes;
}

}  // namespace extractor
