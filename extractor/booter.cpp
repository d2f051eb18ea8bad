#include "extractor/booter.h"

#include <cstdio>

#include "extractor/booter_lookup.h"
#include "extractor/messages.h"
#include "extractor/run.h"

namespace extractor {

namespace {

// A file that a booter table entry locates, and where it is written.
struct BooterFile {
    std::size_t entry;
    const char* path;
};

// INITDIR, the table of a BooterV2001 game: a record at sector 9 of the first disk holding ten
// 8-byte entries: three game files, the four directories, three interpreter files.
constexpr DiskAddress kInitDirAddress = {0, 0, 0, 9, 0};
constexpr std::size_t kInitDirSize = 10 * kInitDirEntrySize;
constexpr BooterFile kInitDirGameFiles[] = {{0, "lgc/ANIOBJ"}, {1, "lgc/OBJECT"}, {2, "lgc/WORDS"}};
constexpr std::size_t kInitDirFirstDirectory = 3;
constexpr BooterFile kInitDirInterpreterFiles[] = {
    {7, "interp/PCGRAF.OVL"}, {8, "interp/JRGRAF.OVL"}, {9, "interp/KQDATA.OVL"}};

// The boot file table of a BooterV1 game: seventeen 3-byte entries at sector 2 of the first
// disk, with no header: ten files, the four directories, the starts of volumes 0 to 2.
constexpr DiskAddress kBootFileTableAddress = {0, 0, 0, 2, 0};
constexpr BooterFile kBootFiles[] = {{0, "interp/LOAD"},        {1, "interp/CPC.COM"},
                                     {2, "interp/AGI"},         {3, "interp/PCGRAF.OVL"},
                                     {4, "interp/JRGRAF.OVL"},  {5, "interp/XTGRAF.OVL"},
                                     {6, "interp/AGIDATA.OVL"}, {7, "lgc/ANIOBJ"},
                                     {8, "lgc/OBJECT"},         {9, "lgc/WORDS.TOK"}};
constexpr std::size_t kBootFirstDirectory = 10;
constexpr std::size_t kBootFirstVolume = 14;

void make_booter_folders(const ExtractorRun& run) {
    make_output_folder(run, "lgc");
    make_output_folder(run, "interp");
}

// Writes what was located to `path`, or reports that it could not be located.
void extract_located(ExtractorRun& run, std::optional<std::span<const std::uint8_t>> located,
                     const char* path) {
    if (!located) {
        std::fprintf(stderr, text::kCouldNotFind, path);
        return;
    }
    write_output(run, path, *located);
}

std::span<const std::uint8_t, kInitDirEntrySize> initdir_entry(
    std::span<const std::uint8_t> initdir, std::size_t index) {
    return initdir.subspan(index * kInitDirEntrySize).first<kInitDirEntrySize>();
}

void extract_initdir_file(ExtractorRun& run, std::span<const std::uint8_t> initdir,
                          const BooterFile& file) {
    extract_located(run, initdir_record(run, initdir_entry(initdir, file.entry)), file.path);
}

bool prepare_v2001(ExtractorRun& run, std::span<const std::uint8_t> initdir) {
    if (initdir.size() < kInitDirSize) {
        std::fputs(text::kInitDirTooSmall, stderr);
        return false;
    }
    make_booter_folders(run);
    for (const BooterFile& file : kInitDirGameFiles) extract_initdir_file(run, initdir, file);
    for (std::size_t k = 0; k < agidata::kResourceKindCount; ++k) {
        run.directories[k] = initdir_record(run, initdir_entry(initdir, kInitDirFirstDirectory + k))
                                 .value_or(std::span<const std::uint8_t>{});
    }
    for (const BooterFile& file : kInitDirInterpreterFiles)
        extract_initdir_file(run, initdir, file);
    return true;
}

// Entry `index` of the boot file table, or nothing when its three bytes do not lie within the
// first input (which need not be a disk image).
std::optional<std::span<const std::uint8_t, kBootFileEntrySize>> boot_table_entry(
    std::optional<DiskPlace> table, std::size_t index) {
    std::size_t start = index * kBootFileEntrySize;
    if (!table || table->size() < start + kBootFileEntrySize) return std::nullopt;
    return table->subspan(start).first<kBootFileEntrySize>();
}

std::optional<std::span<const std::uint8_t>> boot_table_locate(const ExtractorRun& run,
                                                               std::optional<DiskPlace> table,
                                                               std::size_t index,
                                                               bool want_length) {
    std::optional<std::span<const std::uint8_t, kBootFileEntrySize>> entry =
        boot_table_entry(table, index);
    if (!entry) return std::nullopt;
    return boot_file_locate(run, *entry, want_length);
}

void prepare_v1(ExtractorRun& run) {
    make_booter_folders(run);
    std::optional<DiskPlace> table = disk_bytes(run, kBootFileTableAddress);
    for (const BooterFile& file : kBootFiles) {
        extract_located(run, boot_table_locate(run, table, file.entry, true), file.path);
    }
    for (std::size_t k = 0; k < agidata::kResourceKindCount; ++k) {
        run.directories[k] = boot_table_locate(run, table, kBootFirstDirectory + k, true)
                                 .value_or(std::span<const std::uint8_t>{});
    }
    for (std::size_t v = 0; v < kBooterVolumeCount; ++v) {
        run.booter.volume_bases[v] = boot_table_locate(run, table, kBootFirstVolume + v, false);
    }
}

// A BooterV1 resource: a record at an offset of up to 0xFFFFF from its volume's start, within
// the image that holds that start.
std::optional<std::span<const std::uint8_t>> volume_record(const ExtractorRun& run,
                                                           const agidata::DirectoryEntry& entry) {
    unsigned volume = agidata::entry_volume(entry);
    if (volume >= kBooterVolumeCount) return std::nullopt;
    const std::optional<std::span<const std::uint8_t>>& base = run.booter.volume_bases[volume];
    if (!base) return std::nullopt;
    std::uint32_t offset = agidata::entry_offset(entry);
    if (offset >= base->size()) return std::nullopt;
    return record_at(base->subspan(offset));
}

}  // namespace

bool prepare_booter(ExtractorRun& run) {
    std::optional<std::span<const std::uint8_t>> initdir = disk_record(run, kInitDirAddress);
    if (initdir) return prepare_v2001(run, *initdir);
    run.source_kind = SourceKind::BooterV1;
    prepare_v1(run);
    return true;
}

std::optional<std::span<const std::uint8_t>> booter_resource(const ExtractorRun& run,
                                                             agidata::DirectoryEntry entry) {
    switch (run.source_kind) {
        case SourceKind::BooterV2001:
            return disk_record(run, directory_entry_address(entry));
        case SourceKind::BooterV1:
            return volume_record(run, entry);
        case SourceKind::SeparateDirectories:
        case SourceKind::CombinedDirectory:
            break;
    }
    return std::nullopt;
}

}  // namespace extractor
