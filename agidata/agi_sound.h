#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The four-voice sound of AGI v2 and v3 games, read as the interpreter plays it and written in
// its plain layout.
//
// Layout (16-bit values little-endian): four offsets, one for each voice, counted from the start
// of the resource; then the voices' notes wherever the offsets point. A note is five bytes:
// its duration in ticks of 1/60 s, the SN76489 data byte of the tone's divider, the tone's latch
// byte (for the noise voice the noise control byte) and the voice's attenuation latch byte. A
// duration of 0xFFFF is no note but the end of the voice.
namespace agidata {

inline constexpr std::size_t kSoundVoices = 4;
// The voice that plays the noise channel; the interpreter never writes its data byte.
inline constexpr std::size_t kNoiseVoice = 3;
inline constexpr std::size_t kSoundHeaderSize = 2 * kSoundVoices;
inline constexpr std::size_t kSoundNoteSize = 5;
inline constexpr std::uint16_t kVoiceEnd = 0xFFFF;
// The longest note a duration can give; one tick more is the end mark.
inline constexpr std::uint16_t kLongestNote = kVoiceEnd - 1;
// The most bytes a resource can hold.
inline constexpr std::size_t kLargestSound = 0xFFFF;
inline constexpr std::uint8_t kSilentAttenuation = 0x0F;

// One note as stored: nothing in it is interpreted here.
struct SoundNote {
    std::uint16_t duration = 0;
    std::uint8_t tone_data = 0;   // written second; never by the noise voice
    std::uint8_t tone_latch = 0;  // written first
    std::uint8_t volume = 0;      // attenuation in the low four bits
    bool operator==(const SoundNote&) const = default;
};

using SoundVoice = std::vector<SoundNote>;

struct AgiSound {
    std::array<SoundVoice, kSoundVoices> voices;
    bool operator==(const AgiSound&) const = default;
};

// The notes each voice plays, as the interpreter reads them: from the voice's offset until its
// end mark, or until a note does not lie wholly inside the data (which ends the voice as the
// mark would). An offset that cannot be read gives an empty voice. Never reads past `data`.
AgiSound read_agi_sound(std::span<const std::uint8_t> data);

// The sound in its plain layout: the offsets, then voices 0 to 3, each followed by its end
// mark. read_agi_sound of the result gives `sound` back. The caller keeps within
// kLargestSound (see agi_sound_size).
std::vector<std::uint8_t> write_agi_sound(const AgiSound& sound);

// True when `data` is byte for byte what write_agi_sound(sound) gives.
bool is_plain_layout(std::span<const std::uint8_t> data, const AgiSound& sound);

// True when read_agi_sound(data) gives `sound` (found without making it).
bool reads_as(std::span<const std::uint8_t> data, const AgiSound& sound);

// The number of bytes write_agi_sound gives for voices of these lengths.
std::size_t agi_sound_size(std::span<const std::size_t, kSoundVoices> note_counts);

// What the fields of a note mean to the SN76489.
// The tone divider of a tone voice's note (10 bits; 0 plays as 1024).
constexpr std::uint16_t tone_divider(const SoundNote& note) {
    return static_cast<std::uint16_t>(((note.tone_data & 0x3F) << 4) | (note.tone_latch & 0x0F));
}
// The noise control of the noise voice's note: bit 2 white noise, bits 0-1 the shift rate
// (3: follow the third tone channel).
constexpr std::uint8_t noise_mode(const SoundNote& note) {
    return note.tone_latch & 0x07;
}
constexpr std::uint8_t attenuation(const SoundNote& note) {
    return note.volume & 0x0F;
}

// A note as the interpreter's own sounds store it: voice v's latch bytes with the register of
// its channel, the divider's high six bits in the data byte (0 for the noise voice).
SoundNote plain_tone_note(std::size_t voice, std::uint16_t duration, std::uint16_t divider,
                          std::uint8_t attenuation);
SoundNote plain_noise_note(std::uint16_t duration, std::uint8_t mode, std::uint8_t attenuation);

}  // namespace agidata
