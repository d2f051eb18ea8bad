/*
 * Unpacks three on-disk layouts into plain numbers with shifts and masks. No range is checked
 * here, so an impossible disk or sector passes through to whoever looks the address up.
 */
#include "extractor/disk_address.h"

#include "agidata/bytes.h"

namespace extractor {

DiskAddress initdir_entry_address(std::span<const std::uint8_t, kInitDirEntrySize> entry) {
    DiskAddress address;
    address.disk = entry[0];
    address.head = entry[1];
    address.track = agidata::u16le(entry.data() + 2);
    address.sector = agidata::u16le(entry.data() + 4);
    address.offset = agidata::u16le(entry.data() + 6);
    return address;
}

DiskAddress directory_entry_address(const agidata::DirectoryEntry& entry) {
    const std::uint8_t* b = entry.bytes;
    DiskAddress address;
    address.disk = b[0] >> 6;
    address.track = b[0] & 0x3F;
    address.head = (b[1] >> 1) & 1;
    // Bytes 0B 10 at b[1] and b[2] give sector 2, head 1 and offset 256 + 16 = 272.
    address.sector = b[1] >> 2;
    address.offset = (b[1] & 1) * 256u + b[2];
    return address;
}

BootFileEntry boot_file_entry(std::span<const std::uint8_t, kBootFileEntrySize> bytes) {
    BootFileEntry entry;
    entry.disk = bytes[0] >> 4;
    // Bytes 12 34 give disk 1 and position 0x234 * 256 = 144384.
    entry.position = ((static_cast<std::int64_t>(bytes[0] & 0x0F) << 8) | bytes[1]) * 256;
    entry.length_sectors = bytes[2];
    return entry;
}

}  // namespace extractor
