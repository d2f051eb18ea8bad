#pragma once

#include <array>
#include <cstdint>
#include <span>

// The fixed correspondences between the sound chip and General MIDI, each one table read by
// both directions.
namespace agimidi {

// 480 ticks a quarter note at 120 quarter notes a minute: a tick of the game's sounds (1/60 s)
// is 16 MIDI ticks.
inline constexpr std::uint16_t kTicksPerQuarter = 480;
inline constexpr std::uint32_t kMicrosecondsPerQuarter = 500000;
inline constexpr std::uint32_t kMidiTicksPerSoundTick = 16;
inline constexpr double kSoundTicksPerSecond = 60.0;

// Tone voices 0-2 play on channels 1-3, the noise voice on channel 10 (percussion); numbered
// from 0 here as in the file.
inline constexpr std::array<std::uint8_t, 4> kVoiceChannels = {0, 1, 2, 9};
inline constexpr std::uint8_t kPercussionChannel = 9;
// General MIDI's Lead 1 (square), nearest to the chip's square waves.
inline constexpr std::uint8_t kSquareLeadProgram = 80;
// The pitch bend range set at the start of each track, in semitones.
inline constexpr int kBendRangeSemitones = 2;
inline constexpr int kBendCentre = 8192;

// Velocity of each attenuation 0-14 (15 is silence, which is no note): 2 dB a step, through
// General MIDI's velocity curve of 40 log10(velocity / 127) dB.
inline constexpr std::array<std::uint8_t, 15> kVelocityOfAttenuation = {
    127, 113, 101, 90, 80, 71, 64, 57, 50, 45, 40, 36, 32, 28, 25};

// The General MIDI percussion note of each noise mode (bit 2 white noise, bits 0-1 the shift
// rate: 0 fastest, 3 following the third tone channel). On import a percussion note that is not
// in the table takes the mode of the nearest note number that is.
inline constexpr std::array<std::uint8_t, 8> kPercussionOfNoiseMode = {
    76,  // periodic, fastest: Hi Wood Block
    77,  // periodic, middle: Low Wood Block
    35,  // periodic, slowest: Acoustic Bass Drum
    81,  // periodic, following tone 3: Open Triangle
    42,  // white, fastest: Closed Hi-Hat
    38,  // white, middle: Acoustic Snare
    36,  // white, slowest: Bass Drum 1
    49,  // white, following tone 3: Crash Cymbal 1
};

// A MIDI pitch: the nearest note and the pitch bend (range kBendRangeSemitones) that together
// play a frequency.
struct MidiPitch {
    std::uint8_t key = 0;
    std::uint16_t bend = kBendCentre;
};

// The frequency the chip plays for a tone divider (0 plays as 1024), in Hz.
double divider_frequency(std::uint16_t divider);
// The note and bend that play `divider`'s frequency to within a cent; dividers above MIDI's
// highest pitch (1-7) give note 127 with the bend at its top.
MidiPitch pitch_of_divider(std::uint16_t divider);
// A pitch in fractional MIDI note numbers (69 is A at 440 Hz).
double note_number_of_divider(std::uint16_t divider);
// The divider nearest to a pitch in fractional note numbers, raised by octaves while below the
// lowest divider's pitch (counted in `octaves_raised`), and 1 at most above. 1024 is given as 0.
std::uint16_t divider_of_note_number(double note_number, int& octaves_raised);

std::uint8_t velocity_of_attenuation(std::uint8_t attenuation);
// The attenuation 0-14 nearest to a loudness in dB (0 full, negative quieter).
std::uint8_t attenuation_of_decibels(double decibels);
// General MIDI's loudness of a velocity, channel volume or expression of 1-127, in dB.
double decibels_of_level(std::uint8_t level);

std::uint8_t percussion_of_noise_mode(std::uint8_t mode);
std::uint8_t noise_mode_of_percussion(std::uint8_t key);

}  // namespace agimidi
