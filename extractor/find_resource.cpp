#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "agidata/directory_entry.h"
#include "agidata/lzw.h"
#include "agidata/picture_expand.h"
#include "agidata/record_header.h"
#include "extractor/messages.h"
#include "extractor/run.h"

namespace extractor {

namespace {

using agidata::DirectoryEntry;
using agidata::ResourceKind;

// Largest number of bytes an expansion may write: the largest length a header can give.
constexpr std::size_t kExpansionLimit = 0xFFFF;

std::string volume_file_name(const std::string& prefix, unsigned volume) {
    return prefix + "VOL." + std::to_string(volume);
}

// Reads up to `count` bytes at the volume's position into `out`; bytes past the volume's end are
// left zero, never stale bytes of an earlier resource.
void read_zero_filled(OpenVolume& volume, std::uint8_t* out, std::size_t count) {
    std::size_t got = read_volume(volume, out, count);
    std::fill(out + got, out + count, std::uint8_t{0});
}

enum class VolumeRead {
    Found,
    NotFound,       // reported by the caller with the plain not-found line
    VolumeMissing,  // the volume file did not open; its message stands alone
};

VolumeRead read_volume_record(ExtractorRun& run, DirectoryEntry entry, const std::string& name,
                              std::span<const std::uint8_t>& resource) {
    unsigned volume = agidata::entry_volume(entry);
    std::uint32_t offset = agidata::entry_offset(entry);
    std::string volume_name = volume_file_name(run.volume_prefix, volume);
    OpenVolume file;
    if (!open_volume(run, volume_name, file)) {
        int open_error = errno;
        std::fprintf(stderr, "%s: ", name.c_str());
        errno = open_error;
        std::perror(volume_name.c_str());
        return VolumeRead::VolumeMissing;
    }

    agidata::HeaderForm form = run.source_kind == SourceKind::CombinedDirectory
                                   ? agidata::HeaderForm::Long
                                   : agidata::HeaderForm::Short;
    std::uint8_t header_bytes[agidata::kLongHeaderSize] = {};
    std::size_t header_size = agidata::header_size(form);
    std::optional<agidata::RecordHeader> header;
    if (seek_volume(file, offset) && read_volume(file, header_bytes, header_size) == header_size) {
        header = agidata::parse_record_header({header_bytes, header_size}, form);
    }
    if (!header) {
        std::fprintf(stderr, text::kNotFoundAt, name.c_str(), static_cast<int>(volume),
                     static_cast<unsigned>(offset));
        return VolumeRead::NotFound;
    }

    if (run.resource_buffer.size() < kResourceBufferSize) {
        run.resource_buffer.resize(kResourceBufferSize);
    }
    std::uint8_t* out = run.resource_buffer.data();
    // A long-form record stored in fewer bytes than its length is compressed: in the picture
    // compression when bit 7 of its volume byte is set, in LZW otherwise. Anything else is
    // copied as it stands, the header's length in bytes.
    bool compressed = form == agidata::HeaderForm::Long && header->stored_length < header->length;
    if (compressed) {
        if (run.stored_buffer.size() < header->stored_length) {
            run.stored_buffer.resize(kResourceBufferSize);
        }
        std::size_t got = read_volume(file, run.stored_buffer.data(), header->stored_length);
        std::span<const std::uint8_t> stored_bytes(run.stored_buffer.data(), got);
        std::size_t written = agidata::picture_compressed(*header)
                                  ? agidata::picture_expand(stored_bytes, {out, header->length})
                                  : agidata::lzw_expand(stored_bytes, {out, kExpansionLimit});
        // The bytes that the expansion did not yield are zero, as for a record cut short.
        std::fill(out + std::min<std::size_t>(written, header->length), out + header->length,
                  std::uint8_t{0});
    } else {
        read_zero_filled(file, out, header->length);
    }
    resource = std::span<const std::uint8_t>(out, header->length);
    return VolumeRead::Found;
}

}  // namespace

std::string output_name(ResourceKind kind, unsigned number) {
    static constexpr const char* kPrefixes[] = {"lgc/RM.", "pic/PIC.", "view/VIEW.", "snd/SND."};
    return kPrefixes[agidata::index_of(kind)] + std::to_string(number);
}

std::optional<std::span<const std::uint8_t>> find_resource(ExtractorRun& run, ResourceKind kind,
                                                           std::size_t number) {
    std::optional<DirectoryEntry> entry =
        agidata::entry_at(run.directories[agidata::index_of(kind)], number);
    if (!entry || agidata::is_absent(*entry)) return std::nullopt;

    if (run.source_kind == SourceKind::BooterV2001 || run.source_kind == SourceKind::BooterV1) {
        std::optional<std::span<const std::uint8_t>> resource = booter_resource(run, *entry);
        if (!resource) {
            std::fprintf(stderr, text::kNotFound,
                         output_name(kind, static_cast<unsigned>(number)).c_str());
        }
        return resource;
    }
    std::string name = output_name(kind, static_cast<unsigned>(number));
    std::span<const std::uint8_t> resource;
    switch (read_volume_record(run, *entry, name, resource)) {
        case VolumeRead::Found:
            return resource;
        case VolumeRead::NotFound:
            std::fprintf(stderr, text::kNotFound, name.c_str());
            return std::nullopt;
        case VolumeRead::VolumeMissing:
            break;
    }
    return std::nullopt;
}

}  // namespace extractor
