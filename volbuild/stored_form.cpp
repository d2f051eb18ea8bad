#include "volbuild/stored_form.h"

#include <optional>
#include <utility>

#include "agidata/picture_compress.h"

namespace volbuild {

StoredForm stored_form(const Settings& settings, agidata::ResourceKind kind,
                       std::span<const std::uint8_t> bytes, StoreBuffers& buffers) {
    if (!settings.v3 || !settings.compress) return StoredForm{false, bytes};
    // The extractor expands a record only when it stores fewer bytes than its length: a form
    // that is not smaller is never used.
    if (kind == agidata::ResourceKind::Picture) {
        std::optional<std::vector<std::uint8_t>> picture = agidata::picture_compress(bytes);
        if (picture && picture->size() < bytes.size()) {
            buffers.picture = std::move(*picture);
            return StoredForm{true, buffers.picture};
        }
    }
    std::span<const std::uint8_t> compressed = agidata::lzw_compress(bytes, buffers.lzw);
    if (compressed.size() < bytes.size()) return StoredForm{false, compressed};
    return StoredForm{false, bytes};
}

}  // namespace volbuild
