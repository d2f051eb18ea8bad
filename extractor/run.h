#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "agidata/resource_kind.h"
#include "extractor/booter.h"
#include "extractor/run_io.h"

namespace extractor {

inline constexpr std::size_t kMaxInputs = 4;
inline constexpr std::size_t kResourceBufferSize = 65536;
inline constexpr std::uint32_t kDiskImageSize = 368640;

enum class SourceKind {
    BooterV2001 = 0,
    BooterV1 = 1,
    SeparateDirectories = 2,
    CombinedDirectory = 3
};

// One input held whole in memory.
struct DiskImage {
    std::vector<std::uint8_t> bytes;
};

// Everything one run of the extractor holds. Inputs are loaded once into `images` and stay put,
// so `directories` and the booter's tables may point into them for the rest of the run.
struct ExtractorRun {
    std::array<DiskImage, kMaxInputs> images;
    std::size_t image_count = 0;
    SourceKind source_kind = SourceKind::BooterV2001;
    // Per ResourceKind; an empty span is a directory that nothing recorded.
    std::array<std::span<const std::uint8_t>, agidata::kResourceKindCount> directories{};
    std::string volume_prefix;
    BooterTables booter;
    // Holds the resource read from a volume file; sized kResourceBufferSize at the first read.
    std::vector<std::uint8_t> resource_buffer;
    // Holds the stored bytes of a compressed record while they are expanded.
    std::vector<std::uint8_t> stored_buffer;
    // Set when an output file could not be created or written: the run then ends with status 1.
    bool output_failed = false;
    OutputSink output;
    VolumeSource volumes;
};

// The whole extraction for the given file names (program name excluded). Returns the exit
// status. "--help" or "--version" as the only name prints the usage text or the version line
// to standard output instead, with status 0.
int run_extractor(const std::vector<std::string>& file_names);

// Classifies `images[image_count]`, loaded from `name`, and records what it provides. Returns
// false after writing a message when the run must end (exit status 1).
bool classify_input(ExtractorRun& run, std::string name);

// The output name of resource `number` of `kind`, such as "lgc/RM.7".
std::string output_name(agidata::ResourceKind kind, unsigned number);

// The resource of entry `number` of `kind`'s directory, or nothing (after reporting it unless
// the entry is absent). The bytes stay valid until the next call.
std::optional<std::span<const std::uint8_t>> find_resource(ExtractorRun& run,
                                                           agidata::ResourceKind kind,
                                                           std::size_t number);

}  // namespace extractor
