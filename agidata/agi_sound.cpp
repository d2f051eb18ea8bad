/*
 * Turns the bytes of a four-voice sound into lists of notes and back, and tells whether given
 * bytes already hold a given sound. Reading takes a voice's offset from the header, counts the
 * notes before its end, then decodes that many. Writing and the byte-for-byte check both go
 * through put_plain_layout, with a callback that stores or compares, so they cannot disagree about
 * the layout. The last two functions build single notes with their latch bits set.
 */
#include "agidata/agi_sound.h"

#include "agidata/bytes.h"

namespace agidata {

namespace {

// The number of whole notes from `position` up to the voice's end mark or the data's end.
std::size_t voice_length(std::span<const std::uint8_t> data, std::size_t position) {
    std::size_t count = 0;
    // The offset comes from the data and may lie past its end, so it is compared with the size
    // before the subtraction, which would otherwise wrap round. The size test also ends a voice
    // whose two-byte mark closes the data, since fewer than five bytes remain there.
    while (position <= data.size() && data.size() - position >= kSoundNoteSize &&
           u16le(data.data() + position) != kVoiceEnd) {
        ++count;
        position += kSoundNoteSize;
    }
    return count;
}

SoundNote note_at(std::span<const std::uint8_t> data, std::size_t position) {
    // Reads five bytes without a check, so callers first make sure with voice_length that the note
    // lies inside the data.
    const std::uint8_t* bytes = data.data() + position;
    return {u16le(bytes), bytes[2], bytes[3], bytes[4]};
}

SoundVoice read_voice(std::span<const std::uint8_t> data, std::size_t position) {
    // Counted first so that the voice is allocated once.
    SoundVoice voice(voice_length(data, position));
    for (SoundNote& note : voice) {
        note = note_at(data, position);
        position += kSoundNoteSize;
    }
    return voice;
}

// Gives each byte of the plain layout of `sound` to `put(offset, byte)`, which returns false to
// stop: the one description of that layout, for writing it and for recognising it.
template <typename Put>
bool put_plain_layout(const AgiSound& sound, Put&& put) {
    const auto put_u16 = [&](std::size_t at, std::size_t value) {
        return put(at, static_cast<std::uint8_t>(value)) &&
               put(at + 1, static_cast<std::uint8_t>(value >> 8));
    };
    // A voice's offset depends on the lengths of the voices before it, so offsets and notes are
    // given in turn. With 2, 0, 1 and 0 notes the offsets are 8, 20, 22 and 29 and the size is 31;
    // an empty voice still takes its two-byte mark.
    std::size_t at = kSoundHeaderSize;
    for (std::size_t v = 0; v < kSoundVoices; ++v) {
        if (!put_u16(2 * v, at)) return false;
        for (const SoundNote& note : sound.voices[v]) {
            if (!put_u16(at, note.duration) || !put(at + 2, note.tone_data) ||
                !put(at + 3, note.tone_latch) || !put(at + 4, note.volume)) {
                return false;
            }
            at += kSoundNoteSize;
        }
        if (!put_u16(at, kVoiceEnd)) return false;
        at += 2;
    }
    return true;
}

std::size_t plain_size(const AgiSound& sound) {
    std::array<std::size_t, kSoundVoices> counts{};
    for (std::size_t v = 0; v < kSoundVoices; ++v) counts[v] = sound.voices[v].size();
    return agi_sound_size(counts);
}

// The latch byte of register `r`: bit 7 set, the register in bits 4-6.
constexpr std::uint8_t latch_of(std::size_t r) {
    return static_cast<std::uint8_t>(0x80 | (r << 4));
}

}  // namespace

AgiSound read_agi_sound(std::span<const std::uint8_t> data) {
    AgiSound sound;
    for (std::size_t v = 0; v < kSoundVoices; ++v) {
        if (const std::optional<std::uint16_t> offset = u16le_at(data, 2 * v)) {
            sound.voices[v] = read_voice(data, *offset);
        }
    }
    return sound;
}

std::size_t agi_sound_size(std::span<const std::size_t, kSoundVoices> note_counts) {
    std::size_t size = kSoundHeaderSize;
    for (std::size_t count : note_counts) size += count * kSoundNoteSize + 2;
    return size;
}

std::vector<std::uint8_t> write_agi_sound(const AgiSound& sound) {
    std::vector<std::uint8_t> bytes(plain_size(sound));
    put_plain_layout(sound, [&](std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return true;
    });
    return bytes;
}

bool is_plain_layout(std::span<const std::uint8_t> data, const AgiSound& sound) {
    // The sizes must match before the comparison starts, because it indexes `data` at offsets up
    // to the plain size.
    return data.size() == plain_size(sound) &&
           put_plain_layout(sound,
                            [&](std::size_t at, std::uint8_t value) { return data[at] == value; });
}

bool reads_as(std::span<const std::uint8_t> data, const AgiSound& sound) {
    for (std::size_t v = 0; v < kSoundVoices; ++v) {
        const SoundVoice& voice = sound.voices[v];
        const std::optional<std::uint16_t> offset = u16le_at(data, 2 * v);
        if (!offset) {
            if (!voice.empty()) return false;
            continue;
        }
        // Equal lengths also keep the note_at calls below inside the data.
        if (voice_length(data, *offset) != voice.size()) return false;
        for (std::size_t i = 0; i < voice.size(); ++i) {
            if (note_at(data, *offset + i * kSoundNoteSize) != voice[i]) return false;
        }
    }
    return true;
}

SoundNote plain_tone_note(std::size_t voice, std::uint16_t duration, std::uint16_t divider,
                          std::uint8_t attenuation) {
    // For voice 1, divider 0x1AB and attenuation 5, the data byte is 0x1A, the latch 0xAB and the
    // volume 0xB5. Divider bits above the low ten are dropped.
    return {duration, static_cast<std::uint8_t>((divider >> 4) & 0x3F),
            static_cast<std::uint8_t>(latch_of(2 * voice) | (divider & 0x0F)),
            static_cast<std::uint8_t>(latch_of(2 * voice + 1) | (attenuation & 0x0F))};
}

SoundNote plain_noise_note(std::uint16_t duration, std::uint8_t mode, std::uint8_t attenuation) {
    // Voice 3 gives registers 6 and 7, so mode 4 is stored as 0xE4 and attenuation 15 as 0xFF.
    return {duration, 0, static_cast<std::uint8_t>(latch_of(2 * kNoiseVoice) | (mode & 0x07)),
            static_cast<std::uint8_t>(latch_of(2 * kNoiseVoice + 1) | (attenuation & 0x0F))};
}

}  // namespace agidata
