#include "agimidi/sound_tables.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>

namespace agimidi {

namespace {

// The chip's clock divided by 32: a divider d plays this / d Hz.
constexpr double kToneClock = 3579545.0 / 32.0;
constexpr double kLargestDivider = 1024.0;

}  // namespace

double divider_frequency(std::uint16_t divider) {
    return kToneClock / (divider == 0 ? kLargestDivider : divider);
}

double note_number_of_divider(std::uint16_t divider) {
    return 69.0 + 12.0 * std::log2(divider_frequency(divider) / 440.0);
}

namespace {

// The loudness of every level, worked out once: it is asked three times for each note imported,
// and fifteen times for each piece of it.
struct Computed {
    std::array<double, 256> decibels{};
    Computed() {
        for (std::size_t level = 0; level < decibels.size(); ++level) {
            decibels[level] = 40.0 * std::log10(static_cast<double>(level) / 127.0);
        }
    }
};

const Computed& computed() {
    static const Computed tables;
    return tables;
}

}  // namespace

MidiPitch pitch_of_divider(std::uint16_t divider) {
    // Worked out at the first use of each divider, not all 1,024 at once: a sound exported in
    // a process of its own has a few hundred notes, and an import asks again for the same ones.
    static std::array<MidiPitch, 1024> pitches{};
    static std::bitset<1024> known;
    const std::size_t d = divider & 0x3FF;
    if (!known[d]) {
        const double number = note_number_of_divider(static_cast<std::uint16_t>(d));
        const double key = std::clamp(std::round(number), 0.0, 127.0);
        const double bend =
            kBendCentre + std::round((number - key) * kBendCentre / kBendRangeSemitones);
        pitches[d] = {static_cast<std::uint8_t>(key),
                      static_cast<std::uint16_t>(std::clamp(bend, 0.0, 16383.0))};
        known[d] = true;
    }
    return pitches[d];
}

std::uint16_t divider_of_note_number(double note_number, int& octaves_raised) {
    octaves_raised = 0;
    double frequency = 440.0 * std::exp2((note_number - 69.0) / 12.0);
    while (std::round(kToneClock / frequency) > kLargestDivider) {
        frequency *= 2;
        ++octaves_raised;
    }
    const double divider = std::max(1.0, std::round(kToneClock / frequency));
    return divider == kLargestDivider ? 0 : static_cast<std::uint16_t>(divider);
}

std::uint8_t velocity_of_attenuation(std::uint8_t attenuation) {
    return kVelocityOfAttenuation[std::min<std::size_t>(attenuation, 14)];
}

double decibels_of_level(std::uint8_t level) {
    return computed().decibels[level];
}

std::uint8_t attenuation_of_decibels(double decibels) {
    // The nearest entry of the table, by loudness, so that every velocity of the table reads
    // back as its attenuation.
    const std::array<double, 256>& decibels_of = computed().decibels;
    std::uint8_t best = 0;
    double best_distance = INFINITY;
    for (std::uint8_t a = 0; a < kVelocityOfAttenuation.size(); ++a) {
        const double distance = std::abs(decibels_of[kVelocityOfAttenuation[a]] - decibels);
        if (distance < best_distance) {
            best = a;
            best_distance = distance;
        }
    }
    return best;
}

std::uint8_t percussion_of_noise_mode(std::uint8_t mode) {
    return kPercussionOfNoiseMode[mode & 0x07];
}

std::uint8_t noise_mode_of_percussion(std::uint8_t key) {
    std::uint8_t best = 0;
    int best_distance = 256;
    for (std::uint8_t mode = 0; mode < kPercussionOfNoiseMode.size(); ++mode) {
        const int distance = std::abs(kPercussionOfNoiseMode[mode] - key);
        if (distance < best_distance) {
            best = mode;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace agimidi
