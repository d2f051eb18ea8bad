#include "volbuild/stored_form.h"

#include <optional>
#include <utility>

#include "agidata/logic_messages.h"
#include "agidata/picture_compress.h"

namespace volbuild {

namespace {

// Stores `bytes` as they are, or LZW-compressed where AGI v3 compression makes them smaller.
StoredForm as_is_or_compressed(const Settings& settings, std::span<const std::uint8_t> bytes,
                               StoreBuffers& buffers) {
    if (settings.v3 && settings.compress) {
        std::span<const std::uint8_t> compressed = agidata::lzw_compress(bytes, buffers.lzw);
        if (compressed.size() < bytes.size()) return StoredForm{false, compressed};
    }
    return StoredForm{false, bytes};
}

// A logic: compressed with plain messages where that is smaller, else as it is with encrypted
// ones.
StoredForm stored_logic(const Settings& settings, std::span<const std::uint8_t> bytes,
                        StoreBuffers& buffers) {
    agidata::MessageForm form = agidata::detect_message_form(bytes);
    if (form == agidata::MessageForm::NoText) return as_is_or_compressed(settings, bytes, buffers);
    if (form == agidata::MessageForm::Unknown) {
        StoredForm stored = as_is_or_compressed(settings, bytes, buffers);
        stored.message_form_unknown = true;
        return stored;
    }
    buffers.logic.assign(bytes.begin(), bytes.end());
    agidata::toggle_message_encryption(buffers.logic);
    bool encrypted = form == agidata::MessageForm::Encrypted;
    std::span<const std::uint8_t> plain = encrypted ? std::span(buffers.logic) : bytes;
    std::span<const std::uint8_t> encrypted_form = encrypted ? bytes : std::span(buffers.logic);
    if (settings.v3 && settings.compress) {
        std::span<const std::uint8_t> compressed = agidata::lzw_compress(plain, buffers.lzw);
        if (compressed.size() < plain.size()) return StoredForm{false, compressed};
    }
    return StoredForm{false, encrypted_form};
}

}  // namespace

StoredForm stored_form(const Settings& settings, agidata::ResourceKind kind,
                       std::span<const std::uint8_t> bytes, StoreBuffers& buffers) {
    if (kind == agidata::ResourceKind::Logic) return stored_logic(settings, bytes, buffers);
    // The extractor expands a record only when it stores fewer bytes than its length: a form
    // that is not smaller is never used.
    if (settings.v3 && settings.compress && kind == agidata::ResourceKind::Picture) {
        std::optional<std::vector<std::uint8_t>> picture = agidata::picture_compress(bytes);
        if (picture && picture->size() < bytes.size()) {
            buffers.picture = std::move(*picture);
            return StoredForm{true, buffers.picture};
        }
    }
    return as_is_or_compressed(settings, bytes, buffers);
}

}  // namespace volbuild
