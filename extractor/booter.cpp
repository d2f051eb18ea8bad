#include "extractor/booter.h"

#include "extractor/run.h"

namespace extractor {

bool prepare_booter(ExtractorRun& run) {
    run.source_kind = SourceKind::BooterV2001;
    return true;
}

std::optional<std::span<const std::uint8_t>> booter_resource(const ExtractorRun&,
                                                             agidata::DirectoryEntry) {
    return std::nullopt;
}

}  // namespace extractor
