// Reads arbitrary bytes as WORDS.TOK; a file that reads is written again (sorted), and what is
// written must read as the same words and write as the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "agidata/words_tok.h"

namespace {

std::vector<std::pair<std::string, std::uint16_t>> sorted_words(const agidata::WordsFile& file) {
    std::vector<std::pair<std::string, std::uint16_t>> words;
    for (const auto& w : file.words) words.emplace_back(w.text, w.group);
    std::stable_sort(words.begin(), words.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const agidata::WordsRead read = agidata::read_words_tok({data, size});
    if (!read.ok) return 0;
    const agidata::WordsWrite write = agidata::write_words_tok(read.file);
    if (!write.ok) return 0;  // words no letter reaches, or past the 16-bit offsets
    const agidata::WordsRead back = agidata::read_words_tok(write.bytes);
    if (!back.ok || sorted_words(back.file) != sorted_words(read.file)) __builtin_trap();
    const agidata::WordsWrite again = agidata::write_words_tok(back.file);
    if (!again.ok || again.bytes != write.bytes) __builtin_trap();
    return 0;
}
