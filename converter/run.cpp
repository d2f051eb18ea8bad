/*
 * Turns the program's arguments into one finished VGM file. The arguments fill a RunSettings, the
 * input is loaded whole, and its first two bytes and length pick a decoder that feeds a PsgStream.
 * That stream is the state shared by decoding, closing silence and end ticks: delays gather in its
 * pending ticks and become wait commands when a byte is written or at the last flush. The header
 * is built only after the stream is closed, since it holds the final lengths and sample count. The
 * output path is not touched until everything else has succeeded.
 */
#include "converter/run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "agitools/standard_questions.h"
#include "converter/gd3.h"
#include "converter/messages.h"
#include "converter/vgm_output.h"
#include "converter/whole_file.h"
#include "platform/files.h"

namespace converter {

namespace {

// Stores the value low byte first, so 0x170 becomes 70 01 00 00. The caller keeps at + 3 inside
// the header.
void put_u32(std::array<std::uint8_t, kVgmHeaderSize>& header, std::size_t at,
             std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        header[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

// Text without a leading number gives 0 and anything after the number is ignored; base 0 makes
// "0x10" 16 and "010" 8. Numbers too big even for long long come back from strtoll as its limits,
// so the clamps below catch them too.
std::int32_t parse_end_ticks(const std::string& text) {
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 0);
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// Options and file names may be mixed in any order, and a later option overrides an earlier one of
// its kind.
bool parse_command_line(const std::vector<std::string>& args, RunSettings& settings,
                        const std::vector<std::u16string>& arg_units) {
    // The two lists are matched by index, so the UTF-16 one is used only when the sizes agree.
    const bool units_given = arg_units.size() == args.size();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument counts as a file name, while a lone "-" ends up as an unknown option.
        if (!arg.empty() && arg[0] == '-') {
            if (arg == "--loop") {
                settings.loop = true;
            } else if (arg == "--noloop") {
                settings.loop = false;
            } else if (arg == "--overwrite") {
                settings.overwrite = true;
            } else if (arg == "--nooverwrite") {
                settings.overwrite = false;
            } else if (arg == "--envelopes2") {
                settings.envelopes = Envelopes::AgiV2;
            } else if (arg == "--envelopes3") {
                settings.envelopes = Envelopes::AgiV3;
            } else if (arg == "--noenvelopes") {
                settings.envelopes = Envelopes::Off;
            } else if (arg == "--fixstuck") {
                settings.fixstuck = true;
            } else if (arg == "--nofixstuck") {
                settings.fixstuck = false;
            } else if (arg == "--fbsn") {
                settings.noise_feedback = kFeedbackSn76489;
            } else if (arg == "--fbncr") {
                settings.noise_feedback = kFeedbackNcr8496;
            } else if (arg == "--title") {
                if (i + 1 < args.size()) {
                    // The next argument is taken whatever it looks like: "--title --loop" sets the
                    // title to "--loop" and leaves looping alone. Advancing i also keeps the value
                    // from being read as a file name.
                    settings.title = args[++i];
                    if (units_given) settings.title_from_units = arg_units[i];
                } else {
                    std::fputs(kTitleMissing, stderr);
                }
            } else if (arg == "--endticks") {
                if (i + 1 < args.size()) {
                    settings.end_ticks = parse_end_ticks(args[++i]);
                } else {
                    std::fputs(kEndTicksMissing, stderr);
                }
            } else {
                std::fprintf(stderr, kUnknownArgument, arg.c_str());
            }
        } else if (!settings.input_path) {
            settings.input_path = arg;
        } else if (!settings.output_path) {
            settings.output_path = arg;
        } else {
            std::fputs(kThirdFileName, stderr);
            return false;
        }
    }
    return true;
}

SoundFormat detect_format(std::span<const std::uint8_t> data) {
    // Little-endian length word. With at least 2 bytes of data the subtraction below cannot wrap;
    // a 100-byte input starting 62 00 (hex) gives 98 == 98 and is Gal.
    const std::size_t length_word = data[0] + 256u * data[1];
    if (length_word == data.size() - 2) {
        return SoundFormat::Gal;
    }
    // Tested after the length, so a 10-byte input starting 08 00 is Gal, not AgiV2.
    if (data[0] == 8 && data[1] == 0) {
        return SoundFormat::AgiV2;
    }
    return SoundFormat::AgiV1;
}

void decode_gal(std::span<const std::uint8_t> data, bool& loop, PsgStream& stream) {
    // Skips the length word that detect_format compared.
    std::size_t p = 2;
    while (p < data.size()) {
        const std::size_t count = data[p];
        // A record cut by the end of the data: the bytes of it that lie inside are written.
        for (std::size_t i = 1; i <= count && p + i < data.size(); ++i) {
            psg_write(stream, data[p + i]);
        }
        // With p = 2 and a count of 3, the data bytes are at 3 to 5, the delay at 6 and the next
        // record at 7. A count of 0 leaves a record that only waits.
        const std::size_t delay_at = p + 1 + count;
        if (delay_at >= data.size()) {
            break;  // as at the end of the data
        }
        const std::uint8_t delay = data[delay_at];
        // The end bytes override the loop setting from the command line; data that stops without
        // one leaves it as it was.
        if (delay == 0) {
            loop = false;
            break;
        }
        if (delay == 255) {
            loop = true;
            break;
        }
        // Only added up here: psg_write puts the wait in front of the next byte it really writes,
        // so delays around dropped bytes merge into one.
        stream.pending_ticks += delay;
        p = delay_at + 1;
    }
    stream.pending_ticks += 1;
}

std::array<std::uint8_t, kVgmHeaderSize> build_vgm_header(std::uint32_t commands_length,
                                                          std::uint32_t tag_length,
                                                          bool tag_present,
                                                          std::uint32_t total_samples, bool loop,
                                                          std::uint8_t noise_feedback) {
    std::array<std::uint8_t, kVgmHeaderSize> header{};
    header[0] = 'V';
    header[1] = 'g';
    header[2] = 'm';
    header[3] = ' ';
    // May wrap at 32 bits for a length just above the limit, but the subtraction below wraps back:
    // 0x100000002 becomes 2, and 2 - 4 is 0xFFFFFFFE, the right value.
    const std::uint32_t file_length = static_cast<std::uint32_t>(kVgmHeaderSize) + commands_length +
                                      (tag_present ? tag_length : 0);
    // Offsets in this header count from their own field. With 100 command bytes and a 20-byte tag,
    // this field holds 180 and the one at 0x14 holds 144, which points to 20 + 144 = 164, where
    // the tag starts.
    put_u32(header, 0x04, file_length - 4);
    put_u32(header, 0x08, 0x170);
    put_u32(header, 0x0C, 3579545);
    put_u32(header, 0x14,
            tag_present ? static_cast<std::uint32_t>(kVgmHeaderSize) + commands_length - 0x14 : 0);
    put_u32(header, 0x18, total_samples);
    // 0x1C + 0x24 is 0x40, the first command, so the whole sound repeats and the loop length
    // equals the total.
    put_u32(header, 0x1C, loop ? 0x24 : 0);
    put_u32(header, 0x20, loop ? total_samples : 0);
    header[0x28] = noise_feedback;
    header[0x2A] = 16;
    header[0x2B] = 5;
    // 0x34 + 0x0C is 0x40: the commands start right after the header.
    put_u32(header, 0x34, 0x0C);
    return header;
}

Conversion convert_sound(std::span<const std::uint8_t> data, const RunSettings& settings) {
    Conversion conversion;
    PsgStream& stream = conversion.stream;
    stream.commands.reserve(kCommandBufferSize);
    // Needed before any write: a new stream's cache is all zeros, which would pass for known
    // register values, whereas 0xFF marks an empty slot.
    latch_reset(stream);
    stream.format = detect_format(data);
    // The setting can lower the limit but not raise it above what the header can hold.
    stream.max_samples = std::min(settings.max_samples, kMaxSamples);

    // A reference, so that an end byte read by decode_gal changes the result itself. The AGI
    // decoders do not get it, and the setting stands.
    bool& loop = conversion.loop;
    loop = settings.loop;
    switch (stream.format) {
        case SoundFormat::Gal:
            decode_gal(data, loop, stream);
            break;
        case SoundFormat::AgiV1:
            decode_agi_v1(data, settings.fixstuck, stream);
            break;
        case SoundFormat::AgiV2:
            decode_agi_v2(data, settings.envelopes, stream);
            break;
    }

    // Closing silence: every channel not yet silent is silenced.
    if (!loop) {
        // Each byte latches attenuation 15 for one channel, 0x9F for channel 0 up to 0xFF for
        // channel 3. The first one written also brings out the ticks still pending, so the last
        // notes keep their length.
        for (std::uint8_t silence : {0x9F, 0xBF, 0xDF, 0xFF}) {
            psg_write(stream, silence);
        }
    }
    // Added after the silence, so extra ticks lengthen the quiet end. A negative value can only
    // use up ticks not yet written; a sum of 0 or below writes no wait.
    stream.pending_ticks += settings.end_ticks;
    flush_ticks(stream);
    stream.commands.push_back(0x66);
    return conversion;
}

std::optional<std::array<std::uint8_t, kVgmHeaderSize>> vgm_header_for(
    const Conversion& conversion, const Gd3Tag& tag, std::uint8_t noise_feedback) {
    const PsgStream& stream = conversion.stream;
    const std::uint64_t tag_length = tag.tag_present ? tag.bytes.size() : 0;
    // Summed in 64 bits and checked before the casts below, which would otherwise cut off high
    // bits unnoticed.
    const std::uint64_t file_length = kVgmHeaderSize + stream.commands.size() + tag_length;
    if (stream.too_long || stream.total_samples > kMaxSamples || file_length - 4 > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    return build_vgm_header(static_cast<std::uint32_t>(stream.commands.size()),
                            static_cast<std::uint32_t>(tag_length), tag.tag_present,
                            static_cast<std::uint32_t>(stream.total_samples), conversion.loop,
                            noise_feedback);
}

int run_converter(const std::vector<std::string>& args,
                  const std::vector<std::u16string>& arg_units) {
    if (std::optional<int> status =
            agitools::answer_standard_question(args, "Tollisend", kUsageText)) {
        return *status;
    }
    RunSettings settings;
    if (!parse_command_line(args, settings, arg_units)) {
        return 1;
    }
    if (!settings.input_path || !settings.output_path) {
        std::fputs(kUsageText, stdout);
        std::fflush(stdout);
        return 1;
    }
    const std::string& input_path = *settings.input_path;
    const std::string& output_path = *settings.output_path;

    std::optional<std::u16string> title;
    if (settings.title_from_units) {
        title = limit_title_units(*settings.title_from_units);
    } else if (settings.title) {
        title = title_units(*settings.title);
    }
    const Gd3Tag tag = build_gd3_tag(title);

    WholeFile input;
    if (load_whole_file(input_path, input) != LoadStatus::Ok) {
        return 1;
    }
    // detect_format reads two bytes and subtracts 2 from the size without checking.
    if (input.size < 2) {
        std::fprintf(stderr, kInputTooShort, input_path.c_str());
        return 1;
    }

    Conversion conversion = convert_sound(input.data(), settings);
    // Frees the input before writing; the stream owns its commands and does not point into it.
    input = WholeFile{};
    const std::optional<std::array<std::uint8_t, kVgmHeaderSize>> header =
        vgm_header_for(conversion, tag, settings.noise_feedback);
    if (!header) {
        std::fprintf(stderr, kSoundTooLong, input_path.c_str());
        return 1;
    }
    const PsgStream& stream = conversion.stream;

    // Any entry of that name counts as existing, also one that cannot be opened for reading (a
    // write-only file, a link to nothing): a file is never replaced without --overwrite.
    if (platform::name_exists(output_path) && !settings.overwrite) {
        std::fprintf(stderr, kOutputExists, output_path.c_str());
        return 1;
    }
    const std::span<const std::uint8_t> tag_bytes = tag.tag_present
                                                        ? std::span<const std::uint8_t>(tag.bytes)
                                                        : std::span<const std::uint8_t>();
    // The order must match the offsets in the header: commands at 64, the tag directly behind
    // them.
    return write_vgm_file(output_path, {*header, stream.commands, tag_bytes});
}

}  // namespace converter
