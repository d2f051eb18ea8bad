// Reads arbitrary bytes as a PO catalogue; what reads must write back into text that reads as
// the same entries.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "po/catalogue.h"

namespace {

// Compares the fields one by one, comments and the obsolete mark included, so a loss in one of
// them fails the round trip.
bool same(const po::Entry& a, const po::Entry& b) {
    return a.context == b.context && a.id == b.id && a.id_plural == b.id_plural &&
           a.translations == b.translations && a.flags == b.flags && a.obsolete == b.obsolete &&
           a.extracted_comments == b.extracted_comments && a.references == b.references &&
           a.translator_comments == b.translator_comments && a.previous == b.previous;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const po::ReadResult read =
        po::read_po(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.ok) {
        // A refused input must still come with a message and a line number other than 0.
        if (read.error.empty() || read.error_line == 0) __builtin_trap();
        return 0;
    }
    const po::ReadResult again = po::read_po(po::write_po(read.catalogue));
    // Equal sizes let the loop below use one index for both catalogues.
    if (!again.ok || again.catalogue.entries.size() != read.catalogue.entries.size()) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < read.catalogue.entries.size(); ++i) {
        // Entries are matched by position, so two different entries that swap places trap too.
        if (!same(read.catalogue.entries[i], again.catalogue.entries[i])) __builtin_trap();
    }
    return 0;
}
