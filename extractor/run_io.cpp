/*
 * Routes volume reads and resource writes either to the file system or to the callbacks set in the
 * run. A volume opened from memory has no file handle, and seeking and reading choose their path
 * by that. Both paths advance a position, so a record's data can be read straight after its
 * header.
 */
#include "extractor/run_io.h"

#include <algorithm>
#include <cerrno>

#include "agidata/path_case.h"
#include "extractor/run.h"
#include "platform/files.h"

namespace extractor {

bool open_volume(const ExtractorRun& run, const std::string& name, OpenVolume& volume) {
    // Cleared so that a failed open does not report an error left by an earlier call.
    errno = 0;
    if (run.volumes.memory) {
        std::optional<std::span<const std::uint8_t>> bytes = run.volumes.memory(name);
        if (!bytes) {
            errno = ENOENT;
            return false;
        }
        volume.bytes = *bytes;
        volume.position = 0;
        return true;
    }
    volume.file.reset(platform::open_for_reading(agidata::resolve_path_case(name)));
    return volume.file != nullptr;
}

bool seek_volume(OpenVolume& volume, std::uint32_t offset) {
    if (volume.file) return std::fseek(volume.file.get(), static_cast<long>(offset), SEEK_SET) == 0;
    volume.position = offset;
    return true;
}

std::size_t read_volume(OpenVolume& volume, std::uint8_t* out, std::size_t count) {
    if (volume.file) return std::fread(out, 1, count, volume.file.get());
    // Also keeps the subtraction below from wrapping after a seek past the end. With 10 bytes,
    // position 8 and count 7, 2 are copied.
    if (volume.position >= volume.bytes.size()) return 0;
    std::size_t got = std::min(count, volume.bytes.size() - volume.position);
    std::copy_n(volume.bytes.begin() + static_cast<std::ptrdiff_t>(volume.position), got, out);
    volume.position += got;
    return got;
}

void make_output_folder(const ExtractorRun& run, const char* folder) {
    if (!run.output.write) platform::make_folder(folder);
}

void write_output(ExtractorRun& run, const std::string& path, std::span<const std::uint8_t> bytes) {
    bool written =
        run.output.write ? run.output.write(path, bytes) : platform::overwrite_file(path, bytes);
    // Only ever set, so one failure marks the run while later outputs are still written.
    if (!written) run.output_failed = true;
}

}  // namespace extractor
