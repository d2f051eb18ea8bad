// Converts arbitrary bytes the way the converter's run does, in memory: the sound, its VGM header
// and a GD3 tag with the title. Byte 0 picks the options (loop, fixstuck, envelope table, noise
// feedback), byte 1 the end ticks, byte 2 the title's length; the title's bytes follow, then the
// sound, whose format follows from its bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "converter/gd3.h"
#include "converter/run.h"

namespace {

// AGI v2/v3 sounds are played tick by tick wherever a tick may change the output, so a few notes
// whose volumes rewrite one register on every tick make one pass per tick, up to 5.8 million
// passes (30 MB of commands) at the VGM limit. Five seconds (300 ticks) of such a sound reach every
// path of the decoder (the longest envelope lasts 77 ticks) and keep each input cheap; a
// longer sound ends as too long, as the program's does at the VGM limit. GAL and AGI v1 sounds
// cost one step per input byte however long they last, and keep the program's limit.
constexpr std::uint64_t kFuzzMaxAgiV2Samples = 44100 * 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    converter::RunSettings settings;
    settings.loop = (data[0] & 1) != 0;
    settings.fixstuck = (data[0] & 2) != 0;
    settings.envelopes = (data[0] & 4) != 0   ? converter::Envelopes::AgiV3
                         : (data[0] & 8) != 0 ? converter::Envelopes::AgiV2
                                              : converter::Envelopes::Off;
    settings.noise_feedback =
        (data[0] & 16) != 0 ? converter::kFeedbackNcr8496 : converter::kFeedbackSn76489;
    settings.end_ticks = static_cast<std::int8_t>(data[1]);
    std::size_t title_length = data[2];
    std::size_t at = 3;
    if (title_length > size - at) title_length = size - at;
    std::string title(reinterpret_cast<const char*>(data + at), title_length);
    at += title_length;
    if (size - at < 2) return 0;  // the run refuses sounds shorter than 2 bytes
    std::span<const std::uint8_t> sound(data + at, size - at);
    if (converter::detect_format(sound) == converter::SoundFormat::AgiV2) {
        settings.max_samples = kFuzzMaxAgiV2Samples;
    }

    converter::Conversion conversion = converter::convert_sound(sound, settings);
    if (conversion.stream.commands.empty() || conversion.stream.commands.back() != 0x66) {
        __builtin_trap();
    }
    converter::Gd3Fields fields;
    fields[0] = converter::title_units(title);
    converter::Gd3Tag tag{true, converter::lay_out_gd3_tag(fields)};
    auto header = converter::vgm_header_for(conversion, tag, settings.noise_feedback);
    if (header && conversion.stream.total_samples > settings.max_samples) __builtin_trap();
    if (!header && !conversion.stream.too_long) __builtin_trap();
    return 0;
}
