#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "converter/decoders.h"
#include "converter/gd3.h"
#include "converter/psg_stream.h"

namespace converter {

// The run settings, set from the command line, with their defaults.
struct RunSettings {
    bool loop = false;
    bool overwrite = false;
    Envelopes envelopes = Envelopes::Off;
    bool fixstuck = false;
    std::uint8_t noise_feedback = 6;
    std::int32_t end_ticks = 0;
    std::optional<std::string> title;
    // The title as the system's UTF-16 command line gave it, where it gives one.
    std::optional<std::u16string> title_from_units;
    std::optional<std::string> input_path;
    std::optional<std::string> output_path;
    // Not an option: the longest sound converted, in samples. A fuzz target lowers it; the
    // program keeps the VGM format's limit.
    std::uint64_t max_samples = kMaxSamples;
};

inline constexpr std::uint8_t kFeedbackSn76489 = 6;
inline constexpr std::uint8_t kFeedbackNcr8496 = 0x22;
inline constexpr std::size_t kVgmHeaderSize = 64;
inline constexpr std::size_t kCommandBufferSize = 65536;

// Reads the arguments (program name excluded) into `settings`, writing the messages of skipped
// options. Returns false after the "More than two filenames" message when a third file name
// ends the run. `arg_units`, when it holds one entry for each argument, gives the same arguments
// as UTF-16 code units (see run_converter).
bool parse_command_line(const std::vector<std::string>& args, RunSettings& settings,
                        const std::vector<std::u16string>& arg_units = {});

// "--endticks": the text read like strtol with base 0, clamped to the signed 32-bit range.
std::int32_t parse_end_ticks(const std::string& text);

// The format from the first two bytes and the length (at least 2 bytes).
SoundFormat detect_format(std::span<const std::uint8_t> data);

// The GAL decoder: records of a count, that many SN76489 bytes and a delay byte. An end byte
// (0 or 255) sets `loop`; one tick is added at the end, however the data ends.
void decode_gal(std::span<const std::uint8_t> data, bool& loop, PsgStream& stream);

// The 64-byte VGM 1.70 header.
std::array<std::uint8_t, kVgmHeaderSize> build_vgm_header(std::uint32_t commands_length,
                                                          std::uint32_t tag_length,
                                                          bool tag_present,
                                                          std::uint32_t total_samples, bool loop,
                                                          std::uint8_t noise_feedback);

// A sound converted into its VGM command stream, end command included; `loop` is the run's
// setting as the sound's own end byte may have changed it.
struct Conversion {
    PsgStream stream;
    bool loop = false;
};

// Decodes `data` (at least 2 bytes) in its detected format and closes the command stream:
// closing silence unless looping, the end ticks, the last flush and the end command.
Conversion convert_sound(std::span<const std::uint8_t> data, const RunSettings& settings);

// The VGM header for `conversion` followed by `tag`, or nothing when the sound does not fit the
// header's 32-bit fields (samples or file length).
std::optional<std::array<std::uint8_t, kVgmHeaderSize>> vgm_header_for(const Conversion& conversion,
                                                                       const Gd3Tag& tag,
                                                                       std::uint8_t noise_feedback);

// The whole conversion for the given arguments (program name excluded). Returns the exit status.
// "--help" or "--version" as the only argument prints the usage text or the version line to
// standard output instead, with status 0.
// Where the system gives its command line as UTF-16 too, `arg_units` holds those arguments, and
// the title is taken from them unconverted instead of being decoded from its bytes.
int run_converter(const std::vector<std::string>& args,
                  const std::vector<std::u16string>& arg_units = {});

}  // namespace converter
