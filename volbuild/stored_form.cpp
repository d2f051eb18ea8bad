#include "volbuild/stored_form.h"

#include <optional>

#include "extractor/lzw_compress.h"
#include "extractor/picture_compress.h"

namespace volbuild {

StoredForm stored_form(const Settings& settings, const Resource& resource) {
    const std::vector<std::uint8_t>& bytes = resource.bytes;
    if (!settings.v3 || !settings.compress) return StoredForm{false, bytes};
    // The extractor expands a record only when it stores fewer bytes than its length: a form
    // that is not smaller is never used.
    if (resource.kind == agidata::ResourceKind::Picture) {
        std::optional<std::vector<std::uint8_t>> picture = extractor::picture_compress(bytes);
        if (picture && picture->size() < bytes.size()) return StoredForm{true, std::move(*picture)};
    }
    std::vector<std::uint8_t> compressed = extractor::lzw_compress(bytes);
    if (compressed.size() < bytes.size()) return StoredForm{false, std::move(compressed)};
    return StoredForm{false, bytes};
}

}  // namespace volbuild
