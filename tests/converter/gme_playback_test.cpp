// The converter's output plays in a real VGM player: libgme (game-music-emu, Debian's
// libgme-dev), used through its public API only.
#include <gme/gme.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/converter/support/converter_run.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

using convertertest::Bytes;
using convertertest::gal_file;
using convertertest::run_in_process;
using convertertest::u32_at;
using testsupport::read_file;
using testsupport::WorkDir;
using testsupport::write_file;

constexpr int kSampleRate = 44100;

// What libgme says about one converted file.
struct Playback {
    bool opened = false;
    std::string error;
    // Both lengths stay at -1 unless gme_track_info succeeds, so a missing answer cannot pass for
    // a length of zero.
    int length = -1;
    int loop_length = -1;
    std::string game;
    std::string song;
    long non_zero_samples = 0;
};

// Opens the file in libgme, copies the track information and then plays up to `frames` stereo
// frames. libgme reports errors as C strings, with null for success.
Playback play(const Bytes& file, int frames) {
    Playback playback;
    Music_Emu* emu = nullptr;
    gme_err_t error = gme_open_data(file.data(), static_cast<long>(file.size()), &emu, kSampleRate);
    if (error != nullptr) {
        playback.error = error;
        return playback;
    }
    playback.opened = true;
    gme_info_t* info = nullptr;
    if (gme_track_info(emu, &info, 0) == nullptr && info != nullptr) {
        playback.length = info->length;
        playback.loop_length = info->loop_length;
        // The names are copied into strings because gme_free_info releases the memory they point
        // to.
        playback.game = info->game ? info->game : "";
        playback.song = info->song ? info->song : "";
        gme_free_info(info);
    }
    if (gme_start_track(emu, 0) == nullptr) {
        std::vector<short> buffer(2048);  // stereo: 1,024 frames
        // Plays whole blocks, so the limit is rounded up: 44,100 frames become 44 blocks, or
        // 45,056 frames. A track that ends earlier stops the loop.
        for (int played = 0; played < frames && !gme_track_ended(emu); played += 1024) {
            // gme_play counts single samples, left and right separately, hence the full 2,048 for
            // 1,024 frames. An error only ends the loop, and the caller sees it as too few audible
            // samples.
            if (gme_play(emu, static_cast<int>(buffer.size()), buffer.data()) != nullptr) break;
            for (short sample : buffer) {
                if (sample != 0) ++playback.non_zero_samples;
            }
        }
    }
    gme_delete(emu);
    return playback;
}

// The length libgme reports for `samples`: samples * 10 / 441 in 32-bit arithmetic.
int gme_length_ms(std::uint32_t samples) {
    // The product is deliberately kept to 32 bits, so it wraps as the library's does. Computing it
    // in 64 bits would break the comparison for very long files.
    return static_cast<int>(static_cast<std::uint32_t>(samples * 10u) / 441u);
}

Bytes convert(const Bytes& sound, const std::vector<std::string>& options) {
    write_file("in.snd", sound);
    // Some tests convert several times in one folder, so out.vgm may already exist.
    std::vector<std::string> args = {"in.snd", "out.vgm", "--overwrite"};
    args.insert(args.end(), options.begin(), options.end());
    const auto result = run_in_process(args);
    EXPECT_EQ(result.status, 0) << result.err;
    return read_file("out.vgm");
}

// A GAL sound: tone 0 at divider 0xFE, loudest, for 64 ticks (about 3.5 seconds).
const Bytes kGalTone = gal_file({0x03, 0x8E, 0x0F, 0x90, 0x40});

// An AGI v2 sound: voice 0 plays one note of 60 ticks (one second), the others are empty.
const Bytes kAgiV2Tone = {0x08, 0x00, 0x0F, 0x00, 0x11, 0x00, 0x13, 0x00,  // voice offsets
                          0x3C, 0x00, 0x0F, 0x8E, 0x90, 0xFF, 0xFF,        // voice 0
                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};             // voices 1 to 3

TEST(GmePlayback, GalSoundWithANoteIsAcceptedAndAudible) {
    WorkDir dir;
    const Bytes file = convert(kGalTone, {});
    const Playback playback = play(file, 44100);
    ASSERT_TRUE(playback.opened) << playback.error;
    EXPECT_EQ(playback.length, gme_length_ms(u32_at(file, 0x18)));
    // The check above would pass even if the header itself held a wrong sample count, so the
    // length is also pinned. At about 54.9 ms a tick, 3570 ms are 65 ticks: the 64 of the note and
    // one more.
    EXPECT_EQ(playback.length, 3570);
    EXPECT_GT(playback.non_zero_samples, 10000);
}

TEST(GmePlayback, SoundWithoutNotesIsSilent) {
    WorkDir dir;
    const Bytes file = convert({0x00, 0x00}, {"--endticks", "30"});
    // Two seconds are more than the roughly 1.7 seconds that 30 ticks and a closing one last, so
    // the limit does not cut the check short.
    const Playback playback = play(file, 88200);
    ASSERT_TRUE(playback.opened) << playback.error;
    EXPECT_EQ(playback.length, gme_length_ms(u32_at(file, 0x18)));
    EXPECT_EQ(playback.non_zero_samples, 0);
}

TEST(GmePlayback, SilentNoteIsSilent) {
    WorkDir dir;
    // Tone 0 gets a divider but stays at attenuation 15.
    const Bytes file = convert(gal_file({0x03, 0x8E, 0x0F, 0x9F, 0x40}), {});
    const Playback playback = play(file, 88200);
    ASSERT_TRUE(playback.opened) << playback.error;
    // Exactly zero, not merely quiet: setting the divider must not cause even a click.
    EXPECT_EQ(playback.non_zero_samples, 0);
}

TEST(GmePlayback, LoopedFileReportsItsLoopLength) {
    WorkDir dir;
    const Bytes file = convert(kGalTone, {"--loop"});
    // The loop offset counts from its own position: 0x1C + 0x24 = 0x40, the first command after
    // the 64-byte header. The whole sound repeats, so the loop length equals the full 3570 ms.
    ASSERT_EQ(u32_at(file, 0x1C), 0x24u);
    const Playback playback = play(file, 4096);
    ASSERT_TRUE(playback.opened) << playback.error;
    EXPECT_EQ(playback.loop_length, gme_length_ms(u32_at(file, 0x20)));
    EXPECT_EQ(playback.loop_length, 3570);
    EXPECT_GT(playback.non_zero_samples, 0);
}

TEST(GmePlayback, Gd3GameAndTitleAreShown) {
    WorkDir dir;
    // The blank second line keeps its slot empty and puts "PC" in the third line's slot. The game
    // name comes from the first line, the song name from --title.
    const std::u16string inf = u"King's Quest\r\n\r\nPC\r\n";
    Bytes bytes = {0xFF, 0xFE};
    for (char16_t unit : inf) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    write_file("GD3.inf", bytes);
    const Bytes file = convert(kGalTone, {"--title", "Main theme"});
    ASSERT_NE(u32_at(file, 0x14), 0u);
    // One block is enough, as the names come from the track information and not from playing.
    const Playback playback = play(file, 1024);
    ASSERT_TRUE(playback.opened) << playback.error;
    EXPECT_EQ(playback.game, "King's Quest");
    EXPECT_EQ(playback.song, "Main theme");
}

TEST(GmePlayback, AgiV2SoundIsAcceptedAndAudible) {
    WorkDir dir;
    // The options may change the commands written, so each set is compared with the length in its
    // own header, and each must still be audible.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--envelopes2"},
          std::vector<std::string>{"--envelopes3", "--fbncr"}}) {
        const Bytes file = convert(kAgiV2Tone, options);
        const Playback playback = play(file, 44100);
        ASSERT_TRUE(playback.opened) << playback.error;
        EXPECT_EQ(playback.length, gme_length_ms(u32_at(file, 0x18)));
        EXPECT_GT(playback.non_zero_samples, 10000);
    }
}

TEST(GmePlayback, AgiV1SoundIsAcceptedAndAudible) {
    WorkDir dir;
    // 32 ticks per delay; tone 0 at divider 0x101, attenuation 2; two delays: 64 ticks.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--fixstuck"}}) {
        // The divider is split over two bytes: the low four bits of 0x81 give 1 and 0x10 gives the
        // upper bits, so 0x10 * 16 + 1 = 0x101.
        const Bytes file = convert({0x20, 0x81, 0x10, 0x92, 0x00, 0x00}, options);
        const Playback playback = play(file, 44100);
        ASSERT_TRUE(playback.opened) << playback.error;
        EXPECT_EQ(playback.length, gme_length_ms(u32_at(file, 0x18)));
        // 64 ticks of about 54.9 ms, with no extra tick as in the GAL case.
        EXPECT_EQ(playback.length, 3515);
        EXPECT_GT(playback.non_zero_samples, 10000);
    }
}

TEST(GmePlayback, LengthWrapsLikeLibgmeAboveAbout429MillionSamples) {
    WorkDir dir;
    // 200,000 ticks of GAL time: 484,442,112 samples, beyond the 32-bit product of libgme.
    const Bytes file = convert({0x00, 0x00}, {"--endticks", "199999"});
    const std::uint32_t samples = u32_at(file, 0x18);
    // 429,496,729 is the largest count whose product with 10 fits in 32 bits. Without this check a
    // shorter file could pass and the wrap would go untested.
    ASSERT_GT(samples, 429496729u);
    const Playback playback = play(file, 1024);
    ASSERT_TRUE(playback.opened) << playback.error;
    EXPECT_EQ(playback.length, gme_length_ms(samples));
    // 4,844,421,120 less 2^32 is 549,453,824, and dividing by 441 gives 1,245,927. The true length
    // is about 10,985,000 ms.
    EXPECT_EQ(playback.length, 1245927);
}

}  // namespace
