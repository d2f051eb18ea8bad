#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "agidata/resource_kind.h"

namespace testsupport {

// File name (relative, '/' separators) -> contents.
using GameFiles = std::map<std::string, std::vector<std::uint8_t>>;

// How an AGI v3 record is stored (AGI v2 records are always stored as they are).
enum class RecordStorage {
    // LZW-compressed; stored plain instead when that would not make it smaller.
    Compressed,
    // stored_length equal to the length: copied as it stands.
    Plain,
    // A picture in the picture compression, with bit 7 of the volume byte set. The picture must
    // be one that the compression can hold.
    PictureCompressed,
};

struct GameResource {
    agidata::ResourceKind kind;
    unsigned number;
    unsigned volume;
    std::vector<std::uint8_t> data;  // at most 65535 bytes
    RecordStorage storage = RecordStorage::Compressed;
};

// An AGI v2 game: LOGDIR PICDIR VIEWDIR SNDDIR and VOL.n, records with 5-byte headers, placed
// in each volume in the order given. Numbers without a resource below a kind's highest one are
// absent entries (FF FF FF).
GameFiles build_v2_game(std::span<const GameResource> resources);

// An AGI v3 game: <prefix>DIR, the combined directory, and <prefix>VOL.n, records with 7-byte
// headers.
GameFiles build_v3_game(const std::string& prefix, std::span<const GameResource> resources);

// What the extractor writes for these resources: lgc/RM.n, pic/PIC.n, view/VIEW.n, snd/SND.n.
GameFiles extracted_tree(std::span<const GameResource> resources);

// Writes every file below `folder`, creating the folders they need.
void write_game_files(const std::filesystem::path& folder, const GameFiles& files);

}  // namespace testsupport
