// agimidi among other programs (Linux): MIDI files written by abc2midi and by Python's mido
// import to sounds that Tollisend and libgme play at the files' pitches and times; agimidi's MIDI
// files rendered by FluidSynth with a General MIDI sound font play the pitches the game plays.
#include <gme/gme.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "agidata/agi_sound.h"
#include "agimidi/convert.h"
#include "agimidi/sound_tables.h"
#include "converter/run.h"
#include "midi/midi_file.h"
#include "tests/agimidi/agimidi_support.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

using agimiditest::Bytes;

constexpr int kRate = 44100;
constexpr int kSamplesPerTick = kRate / 60;  // 735

struct Expected {
    double start_seconds;
    double length_seconds;
    int key;
};

// Mono samples of the sound as Tollisend converts it and libgme plays it.
std::vector<double> play_sound(const Bytes& sound, double seconds) {
    testsupport::write_file("in.snd", sound);
    EXPECT_EQ(converter::run_converter({"in.snd", "out.vgm", "--overwrite"}), 0);
    const Bytes vgm = testsupport::read_file("out.vgm");
    Music_Emu* emu = nullptr;
    EXPECT_EQ(gme_open_data(vgm.data(), static_cast<long>(vgm.size()), &emu, kRate), nullptr);
    std::vector<double> samples;
    if (!emu) return samples;
    EXPECT_EQ(gme_start_track(emu, 0), nullptr);
    std::vector<short> buffer(2048);
    while (samples.size() < seconds * kRate) {
        if (gme_play(emu, static_cast<int>(buffer.size()), buffer.data()) != nullptr) break;
        for (std::size_t i = 0; i < buffer.size(); i += 2) samples.push_back(buffer[i]);
    }
    gme_delete(emu);
    return samples;
}

// The left channel of a 16-bit PCM WAV file.
std::vector<double> wav_samples(const Bytes& wav) {
    std::vector<double> samples;
    std::size_t at = 12;
    int channels = 2;
    while (at + 8 <= wav.size()) {
        const std::uint32_t length = wav[at + 4] | wav[at + 5] << 8 | wav[at + 6] << 16 |
                                     static_cast<std::uint32_t>(wav[at + 7]) << 24;
        const std::string id(wav.begin() + at, wav.begin() + at + 4);
        if (id == "fmt ") channels = wav[at + 10];
        if (id == "data") {
            for (std::size_t i = at + 8; i + 1 < wav.size() && i < at + 8 + length;
                 i += 2 * channels) {
                samples.push_back(static_cast<std::int16_t>(wav[i] | wav[i + 1] << 8));
            }
            break;
        }
        at += 8 + length + (length & 1);
    }
    return samples;
}

double key_frequency(double key) {
    return 440.0 * std::exp2((key - 69) / 12.0);
}

// The frequency that `samples` repeat at between `from` and `to` (seconds), near `guess` Hz: the
// peak of the autocorrelation at the lag of several periods, refined by a parabola.
double measured_frequency(const std::vector<double>& samples, double from, double to,
                          double guess) {
    const std::size_t begin = static_cast<std::size_t>(from * kRate);
    const std::size_t end = std::min(samples.size(), static_cast<std::size_t>(to * kRate));
    const double period = kRate / guess;
    const int periods = std::max(1, static_cast<int>(std::floor(0.05 * kRate / period)));
    const double centre = periods * period;
    const int window = static_cast<int>(period / 3);
    if (end <= begin + static_cast<std::size_t>(centre + window) + 1) return 0;
    double mean = 0;
    for (std::size_t i = begin; i < end; ++i) mean += samples[i];
    mean /= end - begin;
    auto correlation = [&](int lag) {
        double sum = 0;
        for (std::size_t i = begin; i + lag < end; ++i) {
            sum += (samples[i] - mean) * (samples[i + lag] - mean);
        }
        return sum / (end - begin - lag);
    };
    int best = static_cast<int>(centre);
    double best_value = -INFINITY;
    for (int lag = static_cast<int>(centre) - window; lag <= static_cast<int>(centre) + window;
         ++lag) {
        const double value = correlation(lag);
        if (value > best_value) {
            best_value = value;
            best = lag;
        }
    }
    const double before = correlation(best - 1);
    const double after = correlation(best + 1);
    const double curve = before - 2 * best_value + after;
    const double shift = curve != 0 ? 0.5 * (before - after) / curve : 0;
    return periods * kRate / (best + shift);
}

double cents(double frequency, double reference) {
    return 1200 * std::log2(frequency / reference);
}

// The first sample at or after `from` (seconds) whose level is clearly above silence.
double onset_seconds(const std::vector<double>& samples, double from) {
    double mean = 0;
    for (double s : samples) mean += s;
    mean /= samples.size();
    for (std::size_t i = static_cast<std::size_t>(std::max(0.0, from) * kRate); i < samples.size();
         ++i) {
        if (std::abs(samples[i] - mean) > 500) return static_cast<double>(i) / kRate;
    }
    return -1;
}

// Tone voice 0 of the imported sound starts its notes at the expected times, to the tick, and
// libgme plays each at its key's pitch, as near as the nearest divider comes.
void expect_plays(const Bytes& midi_bytes, const std::vector<Expected>& notes, bool check_onsets) {
    const agimidi::ImportResult result = agimiditest::import_bytes(midi_bytes);
    ASSERT_TRUE(result.ok) << result.error;
    const agidata::AgiSound sound = agidata::read_agi_sound(result.resource);
    std::vector<std::int64_t> starts;
    std::int64_t tick = 0;
    for (const agidata::SoundNote& note : sound.voices[0]) {
        if (agidata::attenuation(note) != 15) starts.push_back(tick);
        tick += note.duration;
    }
    ASSERT_EQ(starts.size(), notes.size());
    const std::vector<double> samples = play_sound(result.resource, notes.back().start_seconds + 1);
    for (std::size_t n = 0; n < notes.size(); ++n) {
        const Expected& note = notes[n];
        SCOPED_TRACE("note " + std::to_string(n));
        EXPECT_NEAR(starts[n], note.start_seconds * 60, 1.0);
        const double target = key_frequency(note.key);
        int octaves = 0;
        const std::uint16_t divider = agimidi::divider_of_note_number(note.key, octaves);
        // Half a divider step, and a cent for the measurement.
        const double allowed = std::abs(cents(agimidi::divider_frequency(divider),
                                              agimidi::divider_frequency(divider + 1))) /
                                   2 +
                               1;
        const double middle = note.start_seconds + note.length_seconds / 2;
        const double played = measured_frequency(samples, middle - note.length_seconds / 4,
                                                 middle + note.length_seconds / 4, target);
        EXPECT_NEAR(cents(played, target), 0, allowed) << played << " Hz for key " << note.key;
        if (check_onsets) {
            EXPECT_NEAR(onset_seconds(samples, note.start_seconds - 1.0 / 60), note.start_seconds,
                        1.0 / 60);
        }
    }
}

TEST(Peers, Abc2midiTuneImportsAtItsPitchesAndTimes) {
    testsupport::WorkDir dir;
    // Quarter notes at 120 a minute: one every half second, from C4 up to C6, bass G2 raised.
    testsupport::write_text("tune.abc",
                            "X:1\nT:Scale\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\nCDEF|GABc|defg|abc'z|\n");
    const testsupport::ProgramRun run =
        testsupport::run_program(ABC2MIDI_PATH, {"tune.abc", "-o", "tune.mid"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    const int keys[] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84};
    std::vector<Expected> notes;
    for (std::size_t i = 0; i < std::size(keys); ++i) notes.push_back({0.5 * i, 0.4, keys[i]});
    expect_plays(testsupport::read_file("tune.mid"), notes, false);
}

TEST(Peers, MidoFileWithTempoChangeAndRunningStatusImportsAtItsPitchesAndTimes) {
    testsupport::WorkDir dir;
    // 96 ticks a quarter, a tempo of 0.6 s a quarter, then 0.3 s from the fourth note on;
    // notes of 4/5 of their step with silence between; mido writes running status.
    testsupport::write_text("make.py", R"(import mido
f = mido.MidiFile(ticks_per_beat=96)
t = mido.MidiTrack(); f.tracks.append(t)
t.append(mido.MetaMessage('set_tempo', tempo=600000, time=0))
keys = [57, 61, 64, 69, 73, 76, 81, 52]
for i, k in enumerate(keys):
    if i == 3:
        t.append(mido.MetaMessage('set_tempo', tempo=300000, time=0))
    t.append(mido.Message('note_on', note=k, velocity=100, time=0))
    t.append(mido.Message('note_on', note=k, velocity=0, time=77))
    t.append(mido.Message('control_change', control=7, value=127, time=19))
f.save('mido.mid')
)");
    const testsupport::ProgramRun run = testsupport::run_program(PYTHON3_PATH, {"make.py"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    const int keys[] = {57, 61, 64, 69, 73, 76, 81, 52};
    std::vector<Expected> notes;
    double at = 0;
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const double step = i < 3 ? 0.6 : 0.3;
        notes.push_back({at, step * 77 / 96, keys[i]});
        at += step;
    }
    expect_plays(testsupport::read_file("mido.mid"), notes, true);
}

TEST(Peers, FluidSynthPlaysTheGamesPitches) {
    testsupport::WorkDir dir;
    // One note at a time, each voice in turn, from low to high: 40 ticks sounding, 20 silent.
    const std::uint16_t dividers[] = {1000, 851, 700, 507, 380, 254, 213, 160, 127, 95, 71};
    agidata::AgiSound sound;
    std::int64_t tick = 0;
    std::vector<std::int64_t> starts(3, 0);
    for (std::size_t i = 0; i < std::size(dividers); ++i) {
        const std::size_t voice = i % 3;
        if (tick > starts[voice]) {
            sound.voices[voice].push_back(agidata::plain_tone_note(
                voice, static_cast<std::uint16_t>(tick - starts[voice]), 0, 15));
        }
        sound.voices[voice].push_back(agidata::plain_tone_note(voice, 40, dividers[i], 2));
        starts[voice] = tick + 40;
        tick += 60;
    }
    const Bytes bytes = agidata::write_agi_sound(sound);
    testsupport::write_file("song.mid", midi::write_midi(agimidi::export_sound(bytes)));
    const testsupport::ProgramRun run = testsupport::run_program(
        FLUIDSYNTH_PATH, {"-ni", "-q", "-R", "0", "-C", "0", "-g", "1", "-r", "44100", "-F",
                          "song.wav", SOUND_FONT_PATH, "song.mid"});
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    const std::vector<double> synthesized = wav_samples(testsupport::read_file("song.wav"));
    const std::vector<double> game = play_sound(bytes, tick / 60.0 + 1);
    ASSERT_GT(synthesized.size(), static_cast<std::size_t>(tick * kSamplesPerTick));
    for (std::size_t i = 0; i < std::size(dividers); ++i) {
        SCOPED_TRACE("divider " + std::to_string(dividers[i]));
        const double start = i * 1.0 + 10 / 60.0;  // past the attack
        const double expected = agimidi::divider_frequency(dividers[i]);
        const double from_game = measured_frequency(game, start, start + 0.4, expected);
        const double from_synth = measured_frequency(synthesized, start, start + 0.4, expected);
        EXPECT_NEAR(cents(from_game, expected), 0, 2);  // libgme plays about 0.9 cents sharp
        EXPECT_NEAR(cents(from_synth, from_game), 0, 5)
            << from_synth << " Hz against " << from_game;
    }
}

}  // namespace
