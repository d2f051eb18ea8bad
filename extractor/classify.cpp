#include <algorithm>
#include <cstdio>

#include "agidata/bytes.h"
#include "extractor/messages.h"
#include "extractor/run.h"

namespace extractor {

namespace {

using agidata::ResourceKind;

void to_upper_ascii(std::string& name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

// The four directories of an AGI v3 combined directory file: four 16-bit offsets, each directory
// running to the next offset and the last to the end. Offsets that do not rise or point past
// the end are clamped, so every directory lies within the file (possibly empty).
bool record_combined_directory(ExtractorRun& run, std::span<const std::uint8_t> file,
                               const std::string& upper_name) {
    if (file.size() < 8) {
        std::fprintf(stderr, text::kCombinedTooShort, upper_name.c_str());
        return false;
    }
    std::size_t starts[agidata::kResourceKindCount + 1];
    for (std::size_t k = 0; k < agidata::kResourceKindCount; ++k) {
        starts[k] = std::min<std::size_t>(agidata::u16le(file.data() + 2 * k), file.size());
    }
    starts[agidata::kResourceKindCount] = file.size();
    for (std::size_t k = 0; k < agidata::kResourceKindCount; ++k) {
        std::size_t end = std::min(starts[k + 1], file.size());
        run.directories[k] =
            end > starts[k] ? file.subspan(starts[k], end - starts[k]) : file.subspan(starts[k], 0);
    }
    return true;
}

}  // namespace

bool classify_input(ExtractorRun& run, std::string name) {
    std::span<const std::uint8_t> file = run.images[run.image_count].bytes;
    if (file.size() == kDiskImageSize) {
        run.source_kind = SourceKind::BooterV2001;
        return true;
    }
    to_upper_ascii(name);
    std::size_t dir = name.find("DIR");
    if (dir == std::string::npos) {
        std::fprintf(stderr, text::kUnknownFile, name.c_str());
        return false;
    }
    std::string prefix = name.substr(0, dir);
    static constexpr const char* kSeparateNames[] = {"LOG", "PIC", "VIEW", "SND"};
    for (std::size_t k = 0; k < agidata::kResourceKindCount; ++k) {
        if (prefix == kSeparateNames[k]) {
            run.directories[k] = file;
            run.source_kind = SourceKind::SeparateDirectories;
            return true;
        }
    }
    if (!record_combined_directory(run, file, name)) return false;
    run.volume_prefix = prefix;
    run.source_kind = SourceKind::CombinedDirectory;
    return true;
}

}  // namespace extractor
