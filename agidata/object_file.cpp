/*
 * Converts an OBJECT file between its stored bytes and an ObjectFile. Reading undoes the
 * encryption first, checks the table, then follows each item's offset to its name; writing builds
 * the table and names in plain form and encrypts last. Both report a refusal through an error
 * text, and ok is set only at the end, once the checks have passed.
 */
#include "agidata/object_file.h"

#include <algorithm>
#include <map>

#include "agidata/avis_durgan.h"
#include "agidata/bytes.h"

namespace agidata {

namespace {

constexpr std::size_t kTableStart = 3;
constexpr std::size_t kItemSize = 3;
constexpr std::size_t kMostItems = 256;

ObjectRead refused(std::string error) {
    ObjectRead read;
    read.error = std::move(error);
    return read;
}

}  // namespace

ObjectRead read_object_file(std::span<const std::uint8_t> stored) {
    if (stored.size() < kTableStart) return refused("shorter than its 3-byte header");
    std::vector<std::uint8_t> bytes(stored.begin(), stored.end());
    ObjectRead read;
    // In a plain file the first word is the table size, always smaller than the file.
    read.file.encrypted = u16le(bytes.data()) > bytes.size();
    // XOR is its own inverse, so the same call decrypts here and encrypts in write_object_file.
    // The table size has to be read again afterwards.
    if (read.file.encrypted) xor_avis_durgan(bytes);

    const std::size_t table_size = u16le(bytes.data());
    if (table_size % kItemSize != 0) return refused("item table size not a multiple of 3");
    // The subtraction cannot wrap, since at least 3 bytes are known to be present.
    if (table_size > bytes.size() - kTableStart) return refused("item table past the file's end");
    const std::size_t count = table_size / kItemSize;
    if (count > kMostItems) return refused("more than 256 items");
    read.file.animated_objects = bytes[2];

    std::size_t reached = kTableStart + table_size;
    read.file.items.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes.data() + kTableStart + i * kItemSize;
        const std::size_t name_at = kTableStart + u16le(entry);
        // With two items the table ends at byte 9, so a stored offset below 6 would point into the
        // table.
        if (name_at < kTableStart + table_size || name_at >= bytes.size()) {
            return refused("item " + std::to_string(i) + ": name offset outside the names");
        }
        const auto end = std::find(bytes.begin() + name_at, bytes.end(), 0);
        if (end == bytes.end()) {
            return refused("item " + std::to_string(i) + ": name without its terminating 00");
        }
        read.file.items[i].name.assign(bytes.begin() + name_at, end);
        read.file.items[i].room = entry[2];
        // Items may share names or refer to them out of order, so the furthest end is kept; with
        // no items it stays at the table's end.
        reached = std::max(reached, static_cast<std::size_t>(end - bytes.begin()) + 1);
    }
    read.file.trailing.assign(bytes.begin() + reached, bytes.end());
    read.ok = true;
    return read;
}

ObjectWrite write_object_file(const ObjectFile& file) {
    ObjectWrite write;
    if (file.items.size() > kMostItems) {
        write.error = "more than 256 items";
        return write;
    }
    const std::size_t table_size = file.items.size() * kItemSize;
    std::vector<std::uint8_t>& bytes = write.bytes;
    bytes.resize(kTableStart + table_size);
    put_u16le(bytes.data(), table_size);
    bytes[2] = file.animated_objects;
    std::map<std::string, std::size_t> stored_at;  // name -> its offset from byte 3
    for (std::size_t i = 0; i < file.items.size(); ++i) {
        const InventoryItem& item = file.items[i];
        if (item.name.find('\0') != std::string::npos) {
            write.error = "item " + std::to_string(i) + ": name holds a 00 byte";
            return write;
        }
        // The offset is taken before the name is appended: with two items the first name gets 9 -
        // 3 = 6, and an equal later name reuses it.
        auto [at, is_new] = stored_at.try_emplace(item.name, bytes.size() - kTableStart);
        if (is_new) {
            bytes.insert(bytes.end(), item.name.begin(), item.name.end());
            bytes.push_back(0);
        }
        if (at->second > 0xFFFF) {
            write.error = "item " + std::to_string(i) + ": name offset past 65535";
            return write;
        }
        // Computed anew for each item, because appending a name may move the vector's storage.
        std::uint8_t* entry = bytes.data() + kTableStart + i * kItemSize;
        put_u16le(entry, at->second);
        entry[2] = item.room;
    }
    bytes.insert(bytes.end(), file.trailing.begin(), file.trailing.end());
    if (file.encrypted) {
        xor_avis_durgan(bytes);
        // read_object_file takes a file as encrypted only if its first word exceeds the file's
        // size, so that must hold after encryption.
        if (u16le(bytes.data()) <= bytes.size()) {
            write.error = "too long to be stored encrypted (" + std::to_string(bytes.size()) +
                          " bytes): the interpreter would take it as plain";
            return write;
        }
    }
    write.ok = true;
    return write;
}

}  // namespace agidata
