// agimidi as whole processes, side by side with what bounds it in the same run:
// - `agimidi import --to 60` on a generated MIDI file of 30,000 notes (16 channels in 8 tracks,
//   tempo changes, chords, pitch bends; about 42 minutes) against `midicsv` reading the same
//   whole file and writing all its events as text;
// - exporting 63 sounds of a few hundred notes each, one `agimidi` process per sound, against
//   63 starts of `/bin/true` and of `agimidi --version`.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "agidata/agi_sound.h"
#include "bench/extractor/process.h"
#include "midi/midi_file.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;

// Every note gives a note-on and a note-off, and about one in eight a pitch bend as well, so the
// piece holds some 63,750 channel events.
constexpr int kNotes = 30000;
constexpr int kSounds = 63;

// The fixed seed and the plain remainders make the same piece on every run, so figures from
// different runs can be compared. Track 0 holds only the tempo changes; the notes go to tracks 1
// to 8.
midi::MidiFile long_piece() {
    std::mt19937 random(30000);
    midi::MidiFile file;
    file.ticks_per_quarter = 384;
    file.tracks.resize(9);
    for (std::uint64_t bar = 0; bar < 1300; bar += 100) {
        midi::Event tempo;
        tempo.tick = bar * 4 * 384;
        tempo.status = midi::kMeta;
        tempo.data1 = midi::kMetaTempo;
        // A tempo is microseconds per quarter note in three bytes, high byte first. The values run
        // from 400000 to 699999, or 150 down to about 86 beats a minute.
        const std::uint32_t value = 400000 + random() % 300000;
        const std::uint8_t bytes[] = {static_cast<std::uint8_t>(value >> 16),
                                      static_cast<std::uint8_t>(value >> 8),
                                      static_cast<std::uint8_t>(value)};
        file.tracks[0].events.push_back(midi::with_payload(file.tracks[0], tempo, bytes));
    }
    // Each channel has its own clock, so the channels advance independently and overlap.
    std::vector<std::uint64_t> tick(16, 0);
    for (int n = 0; n < kNotes; ++n) {
        const std::uint8_t channel = static_cast<std::uint8_t>(random() % 16);
        // Two channels share a track: 0 and 1 go to track 1, 14 and 15 to track 8.
        midi::Track& track = file.tracks[1 + channel / 2];
        // A step of 0, one time in four, starts this note together with the channel's last one,
        // which makes the chords. Other steps are one to three sixteenths, as 96 is a quarter of
        // 384.
        tick[channel] += 96 * (random() % 4);
        const std::uint64_t length = 48 + random() % 400;
        // Channel 9, counted from 0, is the General MIDI drum channel, so its keys stay within the
        // percussion range 35 to 81.
        const std::uint8_t key = channel == 9 ? static_cast<std::uint8_t>(35 + random() % 47)
                                              : static_cast<std::uint8_t>(36 + random() % 60);
        if (random() % 8 == 0) {
            // A bend is a 14-bit value sent as two 7-bit halves, low half first: 8192, the centre,
            // becomes 0 and 64.
            const std::uint16_t bend = static_cast<std::uint16_t>(random() % 16384);
            track.events.push_back(
                midi::channel_message(tick[channel], 0xE0 | channel, bend & 0x7F, bend >> 7));
        }
        // The velocity is 40 to 127 and so cannot be 0, which would turn the note-on into a
        // note-off.
        track.events.push_back(
            midi::channel_message(tick[channel], 0x90 | channel, key, 40 + random() % 88));
        track.events.push_back(
            midi::channel_message(tick[channel] + length, 0x80 | channel, key, 0));
    }
    // Each note-off was added right after its note-on, often ahead of events with earlier ticks,
    // so the tracks must be put in time order. The sort has to be stable: it keeps a bend before
    // the note-on of the same tick.
    for (midi::Track& track : file.tracks) {
        std::stable_sort(
            track.events.begin(), track.events.end(),
            [](const midi::Event& a, const midi::Event& b) { return a.tick < b.tick; });
    }
    return file;
}

// A sound of a few hundred notes, like the music of a fan-made game.
agidata::AgiSound real_sized_sound(std::mt19937& random) {
    agidata::AgiSound sound;
    // With 150 here each tone voice gets 50 notes and the noise voice 25, 175 in all; with 449
    // they get 149 and 74, 521 in all.
    const int notes = 150 + static_cast<int>(random() % 300);
    for (std::size_t v = 0; v < 3; ++v) {
        for (int n = 0; n < notes / 3; ++n) {
            const auto duration = static_cast<std::uint16_t>(4 + random() % 30);
            const auto divider = static_cast<std::uint16_t>(60 + random() % 900);
            const auto attenuation = static_cast<std::uint8_t>(random() % 16);
            sound.voices[v].push_back(agidata::plain_tone_note(v, duration, divider, attenuation));
        }
    }
    for (int n = 0; n < notes / 6; ++n) {
        sound.voices[3].push_back(agidata::plain_noise_note(
            static_cast<std::uint16_t>(2 + random() % 20), static_cast<std::uint8_t>(random() % 8),
            static_cast<std::uint8_t>(random() % 16)));
    }
    return sound;
}

// The paths in `sounds` are relative to `dir`, so they work only while that is the current folder.
struct Files {
    testsupport::WorkDir dir;
    std::vector<std::string> sounds;
    std::size_t midi_bytes = 0;
};

// Made once; the work folder goes when the program ends.
Files& files() {
    static Files made;
    static const bool ready = [] {
        const std::vector<std::uint8_t> piece = midi::write_midi(long_piece());
        made.midi_bytes = piece.size();
        testsupport::write_file(made.dir.path / "long.mid", piece);
        fs::create_directories(made.dir.path / "snd");
        // One generator runs through all the sounds, so they differ from each other but are the
        // same in every run.
        std::mt19937 random(63);
        for (int s = 0; s < kSounds; ++s) {
            const std::string name = "snd/SND." + std::to_string(s);
            testsupport::write_file(made.dir.path / name,
                                    agidata::write_agi_sound(real_sized_sound(random)));
            made.sounds.push_back(name);
        }
        return true;
    }();
    (void)ready;
    return made;
}

// Runs `body` once per iteration inside the work folder; it returns false when a process fails.
template <typename Body>
void processes(benchmark::State& state, Body body) {
    // Fetched before the timed loop, so that making the input files is not measured.
    Files& made = files();
    fs::current_path(made.dir.path);
    // The children's processor time is a running total, so only its growth from here on belongs to
    // this benchmark.
    const double cpu_before = 1000 * bench::children_cpu_seconds();
    for (auto _ : state) {
        if (!body(made)) state.SkipWithError("a process failed");
    }
    state.counters["children_cpu_ms"] = (1000 * bench::children_cpu_seconds() - cpu_before) /
                                        static_cast<double>(state.iterations());
}

void BM_ImportFirstMinuteOf30000Notes(benchmark::State& state) {
    processes(state, [](Files&) {
        return bench::run_process({AGIMIDI_PATH, "import", "--to", "60", "-o", "first-minute.snd",
                                   "long.mid"}) == 0;
    });
    // This is the size of the whole file, although the import is asked for its first 60 seconds
    // only.
    state.counters["midi_bytes"] = static_cast<double>(files().midi_bytes);
}

void BM_MidicsvOnTheWholeFile(benchmark::State& state) {
    // The path is set at build time, and a CMake search that finds nothing leaves a value ending
    // in NOTFOUND. Testing it first skips this benchmark alone and lets the others run.
    if (std::string(MIDICSV_PATH).empty() || std::string(MIDICSV_PATH).ends_with("NOTFOUND")) {
        state.SkipWithError("midicsv is not installed (Debian's midicsv)");
        return;
    }
    processes(state, [](Files&) { return bench::run_process({MIDICSV_PATH, "long.mid"}) == 0; });
}

void BM_Export63SoundsOneProcessEach(benchmark::State& state) {
    processes(state, [](Files& made) {
        bool ok = true;
        for (const std::string& sound : made.sounds) {
            // After a failure the remaining sounds are not started, and the iteration counts as
            // failed.
            ok = ok && bench::run_process({AGIMIDI_PATH, "-o", "midi", sound}) == 0;
        }
        return ok;
    });
}

void BM_63StartsOfTrue(benchmark::State& state) {
    processes(state, [](Files&) {
        bool ok = true;
        // As many starts as there are sounds, so the figure can be set directly against the
        // export's.
        for (int s = 0; s < kSounds; ++s) ok = ok && bench::run_process({"/bin/true"}) == 0;
        return ok;
    });
}

void BM_63StartsOfAgimidiVersion(benchmark::State& state) {
    processes(state, [](Files&) {
        bool ok = true;
        for (int s = 0; s < kSounds; ++s) {
            ok = ok && bench::run_process({AGIMIDI_PATH, "--version"}) == 0;
        }
        return ok;
    });
}

}  // namespace

// The work happens in child processes, whose time is not in the benchmark's own processor time, so
// wall time decides the results and the iteration count.
BENCHMARK(BM_ImportFirstMinuteOf30000Notes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MidicsvOnTheWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export63SoundsOneProcessEach)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_63StartsOfTrue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_63StartsOfAgimidiVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
