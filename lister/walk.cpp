#include "lister/walk.h"

#include <optional>

#include "agidata/bytes.h"
#include "agidata/record_header.h"
#include "lister/messages.h"

namespace lister {

namespace {

// Offset of the length field within a record header, and the 5-byte header's size.
constexpr std::size_t kLengthOffset = 3;
constexpr std::size_t kHeaderSize = agidata::kShortHeaderSize;

bool byte_is(std::span<const std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
    return at < bytes.size() && bytes[at] == value;
}

// Offset of the first 12 34 pair that begins at or after `from`, or nothing.
std::optional<std::size_t> find_signature(std::span<const std::uint8_t> bytes, std::size_t from) {
    for (std::size_t at = from; at + 1 < bytes.size(); ++at) {
        if (bytes[at] == agidata::kSignature0 && bytes[at + 1] == agidata::kSignature1) return at;
    }
    return std::nullopt;
}

// Writes the kind lines of the entries that locate the record at `position`. Returns false when
// none does. A position past the last one an entry can hold is located by none.
bool write_kind_lines(PatternCursor& patterns, const Volume& volume, std::size_t position,
                      std::FILE* listing) {
    if (position > agidata::kLargestEntryOffset) return false;
    std::optional<KindMatches> matches = next_matches(
        patterns, agidata::make_entry(volume.number, static_cast<std::uint32_t>(position)));
    if (!matches) return false;
    bool any = false;
    for (agidata::ResourceKind kind : agidata::kResourceKinds) {
        std::uint32_t number = (*matches)[agidata::index_of(kind)];
        if (number == kNoEntry) continue;
        std::fprintf(listing, text::kKindLine, text::kKindLetters[agidata::index_of(kind)],
                     static_cast<int>(number));
        any = true;
    }
    return any;
}

}  // namespace

WalkEnd walk_volume(const DirectoryIndex& index, const Volume& volume, std::FILE* listing) {
    const std::span<const std::uint8_t> bytes = volume.bytes;
    // Positions only rise during the walk, so the index is read forward once.
    PatternCursor patterns = patterns_of_volume(index, volume.number);
    std::size_t cursor = 0;
    while (cursor < bytes.size()) {
        const std::size_t arrival = cursor;
        // A doubled 0x12 is padding: the header begins at the second one, which is also the
        // position that a directory entry for the record holds.
        std::size_t header = cursor;
        if (byte_is(bytes, cursor, agidata::kSignature0) &&
            byte_is(bytes, cursor + 1, agidata::kSignature0)) {
            header = cursor + 1;
        }
        if (!agidata::has_signature(bytes.subspan(header))) {
            std::fprintf(stderr, text::kInvalidData, volume.name.c_str(),
                         static_cast<unsigned>(arrival));
            return WalkEnd::InvalidData;
        }

        if (write_kind_lines(patterns, volume, header, listing)) {
            std::optional<std::uint16_t> length = agidata::u16le_at(bytes, header + kLengthOffset);
            if (!length) return WalkEnd::Finished;
            cursor = header + kHeaderSize + *length;
            continue;
        }

        std::fprintf(listing, text::kUnreferencedLine, volume.name.c_str(),
                     static_cast<unsigned>(header));
        // Nothing vouches for this record's length, so the next record is searched for through
        // its data.
        std::optional<std::size_t> next = find_signature(bytes, header + 1);
        if (!next) return WalkEnd::Finished;
        cursor = *next;
    }
    return WalkEnd::Finished;
}

}  // namespace lister
