// Looks up every resource of fuzzed directories in fuzzed volume files held in memory. Byte 0
// picks the layout: bit 0 clear, the four AGI v2 directories (5-byte record headers); set, one
// AGI v3 combined directory (7-byte headers, compressed records). Byte 1 gives the number of
// volume files (low two bits, plus one). Then come the directories: for AGI v2 four entry counts
// and the entries, for AGI v3 a 16-bit length and the file's bytes. The rest holds the volume
// files, each but the last behind a 16-bit length.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "agidata/bytes.h"
#include "extractor/run.h"
#include "fuzz/look_up_entries.h"
#include "fuzz/quiet_stderr.h"

namespace {

constexpr std::size_t kMaxVolumes = 4;

// Takes up to `count` bytes from the front of `input`.
std::span<const std::uint8_t> take(std::span<const std::uint8_t>& input, std::size_t count) {
    count = count < input.size() ? count : input.size();
    std::span<const std::uint8_t> taken = input.first(count);
    input = input.subspan(count);
    return taken;
}

std::size_t take_u16(std::span<const std::uint8_t>& input) {
    std::span<const std::uint8_t> bytes = take(input, 2);
    return bytes.size() == 2 ? agidata::u16le(bytes.data()) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    buffer_stderr();
    std::span<const std::uint8_t> input(data, size);
    const bool combined = (input[0] & 1) != 0;
    const std::size_t volume_count = (input[1] & 3) + 1;
    input = input.subspan(2);

    extractor::ExtractorRun run;
    if (combined) {
        std::span<const std::uint8_t> file = take(input, take_u16(input));
        run.images[0].bytes.assign(file.begin(), file.end());
        if (!extractor::classify_input(run, "GRDIR")) return 0;
        run.image_count = 1;
    } else {
        static const char* const kNames[] = {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"};
        std::array<std::size_t, 4> counts{};
        for (std::size_t& count : counts) {
            std::span<const std::uint8_t> byte = take(input, 1);
            count = byte.empty() ? 0 : byte[0];
        }
        for (std::size_t k = 0; k < counts.size(); ++k) {
            std::span<const std::uint8_t> file = take(input, counts[k] * 3);
            run.images[k].bytes.assign(file.begin(), file.end());
            if (!extractor::classify_input(run, kNames[k])) return 0;
            ++run.image_count;
        }
    }
    std::array<std::span<const std::uint8_t>, kMaxVolumes> volumes{};
    for (std::size_t v = 0; v < volume_count; ++v) {
        volumes[v] = v + 1 < volume_count ? take(input, take_u16(input)) : input;
    }
    // The names are made once: a lookup names its volume, and there may be a thousand lookups.
    static const std::array<std::array<std::string, kMaxVolumes>, 2> kVolumeNames = [] {
        std::array<std::array<std::string, kMaxVolumes>, 2> names;
        for (std::size_t v = 0; v < kMaxVolumes; ++v) {
            names[0][v] = "VOL." + std::to_string(v);
            names[1][v] = "GRVOL." + std::to_string(v);
        }
        return names;
    }();
    const std::array<std::string, kMaxVolumes>& names = kVolumeNames[combined ? 1 : 0];
    run.volumes.memory =
        [&](const std::string& name) -> std::optional<std::span<const std::uint8_t>> {
        for (std::size_t v = 0; v < volume_count; ++v) {
            if (name == names[v]) return volumes[v];
        }
        return std::nullopt;
    };

    // One resource buffer and one for stored bytes for all inputs, lent to each run, instead of
    // a fresh 64 KB each every time.
    static std::vector<std::uint8_t> resource_buffer(extractor::kResourceBufferSize);
    static std::vector<std::uint8_t> stored_buffer(extractor::kResourceBufferSize);
    run.resource_buffer = std::move(resource_buffer);
    run.stored_buffer = std::move(stored_buffer);
    look_up_entries(run);
    resource_buffer = std::move(run.resource_buffer);
    stored_buffer = std::move(run.stored_buffer);
    return 0;
}
