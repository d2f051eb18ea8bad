#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "agidata/bytes.h"
#include "agidata/directory_entry.h"
#include "agidata/record_header.h"
#include "agidata/whole_file.h"
#include "volbuild/messages.h"
#include "volbuild/run.h"
#include "volbuild/stored_form.h"

namespace volbuild {

namespace {

using agidata::HeaderForm;

HeaderForm header_form(const Settings& settings) {
    return settings.v3 ? HeaderForm::Long : HeaderForm::Short;
}

constexpr const char* kSeparateDirectoryNames[agidata::kResourceKindCount] = {"LOGDIR", "PICDIR",
                                                                              "VIEWDIR", "SNDDIR"};
constexpr std::size_t kCombinedOffsetsSize = 2 * agidata::kResourceKindCount;

// The directories as they are filled: per kind, 3 bytes per number up to the highest one, FF FF
// FF where no resource has the number.
using Directories = std::array<std::vector<std::uint8_t>, agidata::kResourceKindCount>;

void set_entry(Directories& directories, const Resource& resource,
               const agidata::DirectoryEntry& entry) {
    std::vector<std::uint8_t>& directory = directories[agidata::index_of(resource.kind)];
    std::size_t at = resource.number * agidata::kDirectoryEntrySize;
    if (directory.size() < at + agidata::kDirectoryEntrySize) {
        directory.resize(at + agidata::kDirectoryEntrySize, 0xFF);
    }
    for (std::size_t i = 0; i < agidata::kDirectoryEntrySize; ++i) {
        directory[at + i] = entry.bytes[i];
    }
}

// Appends the record of a resource of `length` bytes, stored as `stored`, to `volume`: its
// header, then its stored bytes.
void append_record(const Settings& settings, std::size_t length, const StoredForm& stored,
                   unsigned volume_number, std::vector<std::uint8_t>& volume) {
    agidata::RecordHeader header;
    header.volume_byte =
        static_cast<std::uint8_t>(volume_number | (stored.picture_compressed ? 0x80 : 0));
    header.length = static_cast<std::uint16_t>(length);
    header.stored_length = static_cast<std::uint16_t>(stored.bytes.size());
    agidata::append_record_header(volume, header, header_form(settings));
    volume.insert(volume.end(), stored.bytes.begin(), stored.bytes.end());
}

// The combined directory of AGI v3: the four directories' offsets, then the directories.
std::vector<std::uint8_t> combined_directory(const Directories& directories) {
    std::vector<std::uint8_t> file(kCombinedOffsetsSize);
    for (std::size_t k = 0; k < agidata::kResourceKindCount; ++k) {
        // At most 8 + 4 * 768 bytes precede a directory: the offset fits in 16 bits.
        agidata::put_u16le(file.data() + 2 * k, file.size());
        file.insert(file.end(), directories[k].begin(), directories[k].end());
    }
    return file;
}

}  // namespace

std::string volume_name(const Settings& settings, unsigned number) {
    return settings.prefix + "VOL." + std::to_string(number);
}

bool build_game(VolbuildRun& run) {
    const Settings& settings = run.settings;
    Directories directories;
    StoreBuffers buffers;
    // Each resource is read into this in turn; one byte more than a resource may hold shows a
    // file that grew too long since it was found.
    std::vector<std::uint8_t> loaded(kLargestResource + 1);
    // After a file that cannot be read, the rest are only read, to name every such file.
    bool all_read = true;
    // A volume holds at most the volume size, or a last record that starts at 0xFFFFF: room
    // for that from the start spares copying a growing volume over and over.
    std::size_t volume_room = static_cast<std::size_t>(std::min<std::uint64_t>(
        settings.volume_size,
        kLargestRecordStart + 1 + agidata::kLongHeaderSize + kLargestResource));
    std::vector<std::vector<std::uint8_t>> volumes(1);
    volumes.back().reserve(volume_room);
    for (const Resource& resource : run.resources) {
        int error = 0;
        std::optional<std::size_t> length = agidata::load_file_start(resource.path, loaded, error);
        if (!length) {
            agidata::report_error(resource.path, error);
            all_read = false;
            continue;
        }
        if (*length > kLargestResource) {
            std::fprintf(stderr, text::kResourceTooLong, resource.path.c_str());
            all_read = false;
            continue;
        }
        if (!all_read) continue;
        std::span<const std::uint8_t> bytes(loaded.data(), *length);
        StoredForm stored = stored_form(settings, resource.kind, bytes, buffers);
        if (stored.message_form_unknown) {
            std::fprintf(stderr, text::kMessageFormUnknown, resource.path.c_str());
        }
        std::size_t record_size = agidata::header_size(header_form(settings)) + stored.bytes.size();
        if (record_size > settings.volume_size) {
            std::fprintf(stderr, text::kRecordTooLarge, resource.path.c_str(),
                         static_cast<unsigned long long>(record_size),
                         static_cast<unsigned long long>(settings.volume_size));
            return false;
        }
        // A new volume starts where the record would end past the volume size, or start where
        // no directory entry can point.
        std::uint64_t offset = volumes.back().size();
        if (offset > 0 &&
            (offset + record_size > settings.volume_size || offset > kLargestRecordStart)) {
            if (volumes.size() == kMaxVolumes) {
                std::fputs(text::kTooManyVolumes, stderr);
                return false;
            }
            volumes.emplace_back();
            volumes.back().reserve(volume_room);
            offset = 0;
        }
        unsigned volume = static_cast<unsigned>(volumes.size() - 1);
        set_entry(directories, resource,
                  agidata::make_entry(volume, static_cast<std::uint32_t>(offset)));
        append_record(settings, bytes.size(), stored, volume, volumes.back());
    }
    if (!all_read) return false;

    run.volume_count = static_cast<unsigned>(volumes.size());
    std::string longest_volume = volume_name(settings, run.volume_count - 1);
    if (settings.v3 && longest_volume.size() > kLongestVolumeName) {
        std::fprintf(stderr, text::kVolumeNameTooLong, longest_volume.c_str());
        return false;
    }
    if (settings.v3) {
        run.outputs.push_back({settings.prefix + "DIR", combined_directory(directories)});
    } else {
        for (std::size_t k = 0; k < agidata::kResourceKindCount; ++k) {
            run.outputs.push_back({kSeparateDirectoryNames[k], std::move(directories[k])});
        }
    }
    for (unsigned v = 0; v < volumes.size(); ++v) {
        run.outputs.push_back({volume_name(settings, v), std::move(volumes[v])});
    }
    return true;
}

}  // namespace volbuild
