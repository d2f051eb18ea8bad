#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "agidata/bytes.h"

namespace agidata {

// The header in front of every stored resource: signature 12 34, a volume byte, the
// resource's 16-bit length and, in the 7-byte form of AGI v3 volumes, the number of bytes
// stored after the header.
inline constexpr std::uint8_t kSignature0 = 0x12;
inline constexpr std::uint8_t kSignature1 = 0x34;
inline constexpr std::size_t kShortHeaderSize = 5;
inline constexpr std::size_t kLongHeaderSize = 7;

enum class HeaderForm { Short, Long };

constexpr std::size_t header_size(HeaderForm form) {
    return form == HeaderForm::Long ? kLongHeaderSize : kShortHeaderSize;
}

struct RecordHeader {
    std::uint8_t volume_byte = 0;
    std::uint16_t length = 0;
    std::uint16_t stored_length = 0;  // the 7-byte form only; equals `length` in the 5-byte form
};

// Bit 7 of the volume byte in the 7-byte form: the record holds a picture in the picture
// compression of AGI v3 rather than in LZW.
inline constexpr std::uint8_t kPictureCompressionFlag = 0x80;

constexpr bool picture_compressed(const RecordHeader& header) {
    return (header.volume_byte & kPictureCompressionFlag) != 0;
}

constexpr bool has_signature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == kSignature0 && bytes[1] == kSignature1;
}

// Parses the header at the start of `bytes`. Nothing when fewer bytes than the form's size
// are given or the signature is not 12 34.
constexpr std::optional<RecordHeader> parse_record_header(std::span<const std::uint8_t> bytes,
                                                          HeaderForm form) {
    if (bytes.size() < header_size(form) || !has_signature(bytes)) return std::nullopt;
    RecordHeader header;
    header.volume_byte = bytes[2];
    header.length = u16le(bytes.data() + 3);
    header.stored_length = form == HeaderForm::Long ? u16le(bytes.data() + 5) : header.length;
    return header;
}

// Appends the header in `form` to `out`: the signature, the volume byte, the length and, in the
// 7-byte form, the stored length, each 16-bit field least significant byte first.
inline void append_record_header(std::vector<std::uint8_t>& out, const RecordHeader& header,
                                 HeaderForm form) {
    out.push_back(kSignature0);
    out.push_back(kSignature1);
    out.push_back(header.volume_byte);
    out.push_back(static_cast<std::uint8_t>(header.length));
    out.push_back(static_cast<std::uint8_t>(header.length >> 8));
    if (form == HeaderForm::Long) {
        out.push_back(static_cast<std::uint8_t>(header.stored_length));
        out.push_back(static_cast<std::uint8_t>(header.stored_length >> 8));
    }
}

}  // namespace agidata
