// A whole agitext import in memory: the input holds a code page choice, a logic, OBJECT,
// WORDS.TOK, a view and a catalogue. Where the first byte says so, the game's export is
// imported unchanged first (it must rewrite nothing); then the input's catalogue.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "agitext/run.h"
#include "fuzz/quiet_stderr.h"

namespace {

// The next part of the input: a 2-byte length, then that many bytes (fewer at the end).
std::vector<std::uint8_t> take_part(const std::uint8_t*& data, std::size_t& size) {
    if (size < 2) {
        size = 0;
        return {};
    }
    std::size_t length = data[0] | (data[1] << 8);
    data += 2;
    size -= 2;
    length = std::min(length, size);
    std::vector<std::uint8_t> part(data, data + length);
    data += length;
    size -= length;
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    buffer_stderr();
    static const platform::CodePage pages[] = {*platform::load_code_page(437),
                                               *platform::load_code_page(866),
                                               *platform::load_code_page(1252)};
    if (size < 1) return 0;
    agitext::AgitextRun run;
    run.page = pages[(data[0] & 0x3F) % 3];
    // Bits 6 and 7 both set: first import the game's own export, which must rewrite nothing.
    const bool import_export = (data[0] & 0xC0) == 0xC0;
    ++data;
    --size;
    run.game.logics.push_back({3, {"lgc/RM.3", take_part(data, size)}});
    run.game.object = agitext::GameFile{"OBJECT", take_part(data, size)};
    run.game.words = agitext::GameFile{"WORDS.TOK", take_part(data, size)};
    run.game.views.push_back({7, {"view/VIEW.7", take_part(data, size)}});
    const std::string catalogue(reinterpret_cast<const char*>(data), size);

    if (import_export) {
        const std::string exported = agitext::export_catalogue(run);
        if (!agitext::import_catalogue(run, "exported.pot", exported) || !run.outputs.empty() ||
            run.counts.unmatched != 0 || run.counts.translated != 0) {
            __builtin_trap();
        }
    }
    // Refused or not, the import must stay inside its buffers.
    if (!agitext::import_catalogue(run, "fuzz.po", catalogue) && !run.outputs.empty()) {
        __builtin_trap();
    }
    return 0;
}
