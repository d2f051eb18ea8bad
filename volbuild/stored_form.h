#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "agidata/lzw_compress.h"
#include "agidata/resource_kind.h"
#include "volbuild/run.h"

namespace volbuild {

// The buffers that stored forms are made in, kept for the whole build.
struct StoreBuffers {
    agidata::LzwWorkspace lzw;
    std::vector<std::uint8_t> picture;
    // A logic with its messages in the other form (encrypted or plain).
    std::vector<std::uint8_t> logic;
};

// The bytes a record stores after its header.
struct StoredForm {
    // Bit 7 of the volume byte: the bytes are a picture in the picture compression of AGI v3.
    bool picture_compressed = false;
    // The resource's bytes themselves or a form made in the buffers, valid until their next use.
    std::span<const std::uint8_t> bytes;
    // A logic whose messages could not be told encrypted or plain: stored as it is, so the
    // interpreter may show them garbled.
    bool message_form_unknown = false;
};

// How a resource of `kind` holding `bytes` is stored. AGI v2 games and --nocompress store every
// resource as it is. AGI v3 stores a picture in the picture compression when that makes it smaller,
// and every other resource LZW-compressed when that makes it smaller, else as it is.
// The interpreter decrypts a logic's messages unless the logic was stored LZW-compressed, so a
// logic is stored with its messages encrypted, or plain when it is compressed: they are turned
// into that form first where they are in the other.
StoredForm stored_form(const Settings& settings, agidata::ResourceKind kind,
                       std::span<const std::uint8_t> bytes, StoreBuffers& buffers);

}  // namespace volbuild
