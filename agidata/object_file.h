#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace agidata {

// One inventory item of OBJECT: its name (the game's bytes, without the terminating 00) and the
// room it starts in (255: the player carries it; 0: nowhere).
struct InventoryItem {
    std::string name;
    std::uint8_t room = 0;
};

// The OBJECT file: a table of 3-byte items (LE16 name offset counted from byte 3, room), the
// names after it, zero-terminated. The whole file may be XORed with "Avis Durgan".
struct ObjectFile {
    bool encrypted = false;
    std::uint8_t animated_objects = 0;  // byte 2, kept as it is
    std::vector<InventoryItem> items;
    // Bytes past the last name that any item reaches (none in real files), kept after the names.
    std::vector<std::uint8_t> trailing;
};

// The file read, or what is wrong with it.
struct ObjectRead {
    bool ok = false;
    ObjectFile file;
    std::string error;
};

// Reads OBJECT. Refused as malformed: shorter than 3 bytes, a table size that is not a
// multiple of 3 or does not fit in the file, more than 256 items, a name offset outside the
// name area, a name without its 00. Never reads outside `bytes`.
ObjectRead read_object_file(std::span<const std::uint8_t> bytes);

// The file written, or why it cannot be.
struct ObjectWrite {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// Writes OBJECT in the layout the real files have: the table, then the names in item order,
// a name equal to an earlier item's stored once; then `trailing`; encrypted if `file` says so.
// Refused: more than 256 items, a name holding 00, a name offset past 16 bits, an encrypted
// file so long that its first word would no longer tell it encrypted.
ObjectWrite write_object_file(const ObjectFile& file);

}  // namespace agidata
