/*
 * Builds small AGI games in memory for tests, as a map from file name to contents. Both game
 * builders go through lay_out, which appends each record to its volume and notes the position in
 * the directory of its kind; they differ in the record header, the storage and the way the
 * directories become files. extracted_tree gives the matching expected result from the same
 * resources. Input that the formats cannot hold aborts the test program.
 */
#include "tests/support/agi_game_builder.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "agidata/directory_entry.h"
#include "agidata/lzw_compress.h"
#include "agidata/picture_compress.h"
#include "agidata/record_header.h"
#include "tests/support/files.h"

namespace testsupport {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both name tables are indexed by agidata::index_of(kind), so their order must match it.
constexpr const char* kSeparateDirectoryNames[] = {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"};
constexpr const char* kOutputNames[] = {"lgc/RM.", "pic/PIC.", "view/VIEW.", "snd/SND."};
constexpr std::uint8_t kAbsentEntry = 0xFF;

// A fixture that cannot be built is a mistake in the test itself.
[[noreturn]] void fixture_error(const char* what) {
    std::fprintf(stderr, "agi_game_builder: %s\n", what);
    std::abort();
}

// Low byte first: 300 becomes 2C 01. Higher bits are dropped silently, so the callers have to keep
// values within 65535.
void put_u16le(Bytes& bytes, std::size_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The stored form of one record: header and bytes.
Bytes v2_record(const GameResource& resource) {
    // Volume 1 with 300 bytes of data gives the header 12 34 01 2C 01.
    Bytes record = {0x12, 0x34, static_cast<std::uint8_t>(resource.volume)};
    put_u16le(record, resource.data.size());
    record.insert(record.end(), resource.data.begin(), resource.data.end());
    return record;
}

Bytes v3_record(const GameResource& resource) {
    const Bytes& data = resource.data;
    // Starts out as the plain form, with both lengths equal; the branches below replace it.
    Bytes stored = data;
    std::size_t stored_length = data.size();
    std::uint8_t volume_byte = static_cast<std::uint8_t>(resource.volume);
    if (resource.storage == RecordStorage::Compressed) {
        Bytes compressed = agidata::lzw_compress(data);
        // Must be strictly smaller: equal lengths in the header mark a plain record, so compressed
        // bytes of the same size would be taken for plain ones.
        if (compressed.size() < data.size()) {
            stored = compressed;
            stored_length = compressed.size();
        }
    } else if (resource.storage == RecordStorage::PictureCompressed) {
        std::optional<Bytes> packed = agidata::picture_compress(data);
        if (!packed) fixture_error("picture that the picture compression cannot hold");
        stored = *packed;
        stored_length = packed->size();
        // The flag shares the byte with the volume number, which lay_out has limited to 15.
        volume_byte |= agidata::kPictureCompressionFlag;
    }
    Bytes record = {0x12, 0x34, volume_byte};
    // The full length comes first, then the stored one: 100 bytes packed into 60 give 64 00 3C 00.
    put_u16le(record, data.size());
    put_u16le(record, stored_length);
    record.insert(record.end(), stored.begin(), stored.end());
    return record;
}

// Directories are indexed by resource kind, volumes keyed by number. A volume exists only once a
// resource is placed in it.
struct Layout {
    std::array<Bytes, agidata::kResourceKindCount> directories;
    std::map<unsigned, Bytes> volumes;
};

// Places every record in its volume and points its directory entry at it.
template <typename MakeRecord>
Layout lay_out(std::span<const GameResource> resources, MakeRecord make_record) {
    Layout layout;
    for (const GameResource& resource : resources) {
        // Checked before make_record runs, since the headers hold lengths in 16 bits.
        if (resource.data.size() > 0xFFFF) fixture_error("resource longer than 65535 bytes");
        if (resource.volume > 15) fixture_error("volume number above 15");
        Bytes& volume = layout.volumes[resource.volume];
        // Only the start of a record has to fit the entry's offset; its bytes may run past that
        // limit.
        if (volume.size() > agidata::kLargestEntryOffset) fixture_error("volume past 0xFFFFF");
        // The current size is where the record will start, so the entry is made before the record
        // is appended.
        agidata::DirectoryEntry entry =
            agidata::make_entry(resource.volume, static_cast<std::uint32_t>(volume.size()));
        Bytes& directory = layout.directories[agidata::index_of(resource.kind)];
        std::size_t at = static_cast<std::size_t>(resource.number) * 3;
        // Grows the directory but never shrinks it, so resources may come in any order. Number 5
        // alone sits at byte 15 and makes 18 bytes, with entries 0 to 4 left absent. A repeated
        // number overwrites the entry, while the earlier record stays in the volume.
        if (directory.size() < at + 3) directory.resize(at + 3, kAbsentEntry);
        std::copy(entry.bytes, entry.bytes + 3,
                  directory.begin() + static_cast<std::ptrdiff_t>(at));
        Bytes record = make_record(resource);
        volume.insert(volume.end(), record.begin(), record.end());
    }
    return layout;
}

}  // namespace

GameFiles build_v2_game(std::span<const GameResource> resources) {
    Layout layout = lay_out(resources, v2_record);
    GameFiles files;
    // A kind without resources still gets its directory file, which is then empty.
    for (std::size_t kind = 0; kind < agidata::kResourceKindCount; ++kind) {
        files[kSeparateDirectoryNames[kind]] = layout.directories[kind];
    }
    for (const auto& [number, bytes] : layout.volumes) {
        files["VOL." + std::to_string(number)] = bytes;
    }
    return files;
}

GameFiles build_v3_game(const std::string& prefix, std::span<const GameResource> resources) {
    Layout layout = lay_out(resources, v3_record);
    // Four 16-bit offsets, then the four directories in kind order.
    Bytes combined;
    // The first directory follows the 4 * 2 bytes of offsets. Directories of 6, 3, 0 and 3 bytes
    // give the offsets 8, 14, 17 and 17.
    std::size_t offset = 8;
    for (const Bytes& directory : layout.directories) {
        put_u16le(combined, offset);
        offset += directory.size();
    }
    // By now this is the size of the whole file, so no offset written above can have been cut
    // short if it passes.
    if (offset > 0xFFFF) fixture_error("combined directory past 16-bit offsets");
    for (const Bytes& directory : layout.directories) {
        combined.insert(combined.end(), directory.begin(), directory.end());
    }
    GameFiles files;
    files[prefix + "DIR"] = combined;
    for (const auto& [number, bytes] : layout.volumes) {
        files[prefix + "VOL." + std::to_string(number)] = bytes;
    }
    return files;
}

GameFiles extracted_tree(std::span<const GameResource> resources) {
    GameFiles tree;
    for (const GameResource& resource : resources) {
        // The data is taken as given, whatever its storage or volume. For a repeated number the
        // last resource wins, as it does in the directories.
        tree[kOutputNames[agidata::index_of(resource.kind)] + std::to_string(resource.number)] =
            resource.data;
    }
    return tree;
}

void write_game_files(const std::filesystem::path& folder, const GameFiles& files) {
    for (const auto& [name, bytes] : files) write_file(folder / name, bytes);
}

}  // namespace testsupport
