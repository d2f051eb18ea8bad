#include <algorithm>
#include <array>
#include <cstddef>

#include "agidata/agi_sound.h"
#include "converter/decoders.h"
#include "converter/envelope_tables.h"

namespace converter {

namespace {

using agidata::kNoiseVoice;
using agidata::kVoiceEnd;
constexpr std::size_t kVoiceCount = agidata::kSoundVoices;
constexpr std::uint8_t kSilent = agidata::kSilentAttenuation;

struct Voice {
    std::size_t next_note = 0;       // index of the voice's next note
    std::uint8_t volume = 0x0F;      // volume byte of the current note; the silence byte once ended
    std::uint8_t envelope_step = 0;  // table entry that the next envelope write uses
    std::uint16_t remaining = 0;     // ticks left of the current note
    bool active = true;
};

// The chosen envelope table, with the lowest and the highest entry from each step to the end:
// they tell in constant time whether a note's shaped attenuation can still change.
struct EnvelopeShape {
    std::span<const std::int8_t> entries;  // empty when envelopes are off
    std::array<std::int8_t, kMaxEnvelopeSteps> lowest_from{};
    std::array<std::int8_t, kMaxEnvelopeSteps> highest_from{};
};

struct Decoder {
    agidata::AgiSound sound;
    EnvelopeShape envelope;
    std::array<Voice, kVoiceCount> voices;
    PsgStream& stream;
};

EnvelopeShape make_envelope_shape(Envelopes envelopes) {
    EnvelopeShape shape;
    shape.entries = envelope_table(envelopes);
    std::int8_t lowest = 127;
    std::int8_t highest = -128;
    for (std::size_t step = shape.entries.size(); step-- > 0;) {
        lowest = std::min(lowest, shape.entries[step]);
        highest = std::max(highest, shape.entries[step]);
        shape.lowest_from[step] = lowest;
        shape.highest_from[step] = highest;
    }
    return shape;
}

std::uint8_t silence_byte(std::size_t v) {
    return static_cast<std::uint8_t>(0x9F + 32 * v);
}

// The volume byte with its attenuation replaced by `attenuation` + `offset`, kept within 0..15.
std::uint8_t shaped_volume(std::uint8_t volume, int offset) {
    const int attenuation = std::clamp((volume & 0x0F) + offset, 0, 15);
    return static_cast<std::uint8_t>((volume & 0xF0) | attenuation);
}

std::uint8_t envelope_value(const Decoder& decoder, const Voice& voice) {
    if ((voice.volume & 0x0F) == kSilent) return voice.volume;
    return shaped_volume(voice.volume, decoder.envelope.entries[voice.envelope_step]);
}

// True when every later envelope write of the voice's current note gives the value of the next.
bool envelope_settled(const Decoder& decoder, const Voice& voice) {
    if ((voice.volume & 0x0F) == kSilent) return true;
    const EnvelopeShape& shape = decoder.envelope;
    return shaped_volume(voice.volume, shape.lowest_from[voice.envelope_step]) ==
           shaped_volume(voice.volume, shape.highest_from[voice.envelope_step]);
}

void advance_envelope(const Decoder& decoder, Voice& voice, std::size_t steps) {
    if ((voice.volume & 0x0F) == kSilent) return;
    const std::size_t last = decoder.envelope.entries.size() - 1;
    voice.envelope_step = static_cast<std::uint8_t>(std::min(voice.envelope_step + steps, last));
}

void end_voice(Decoder& decoder, std::size_t v) {
    Voice& voice = decoder.voices[v];
    voice.active = false;
    voice.volume = silence_byte(v);
    psg_write(decoder.stream, voice.volume);
}

// Reads notes while the voice's current note has run out; after its last note the voice ends.
void read_notes(Decoder& decoder, std::size_t v) {
    Voice& voice = decoder.voices[v];
    const agidata::SoundVoice& notes = decoder.sound.voices[v];
    while (voice.active && voice.remaining == 0) {
        if (voice.next_note == notes.size()) return end_voice(decoder, v);
        const agidata::SoundNote& note = notes[voice.next_note++];
        voice.remaining = note.duration;
        psg_write(decoder.stream, note.tone_latch);
        if (v != kNoiseVoice) psg_write(decoder.stream, note.tone_data);
        voice.volume = note.volume;
        voice.envelope_step = 0;
        if (decoder.envelope.entries.empty()) psg_write(decoder.stream, voice.volume);
    }
}

void make_pass(Decoder& decoder) {
    const bool envelopes = !decoder.envelope.entries.empty();
    for (std::size_t v = 0; v < kVoiceCount; ++v) {
        Voice& voice = decoder.voices[v];
        read_notes(decoder, v);
        if (envelopes) {
            const std::uint8_t value = envelope_value(decoder, voice);
            advance_envelope(decoder, voice, 1);
            psg_write(decoder.stream, value);
        }
        --voice.remaining;  // wraps for an ended voice, whose count is never read again
    }
    decoder.stream.pending_ticks += 1;
}

bool any_active(const Decoder& decoder) {
    return std::any_of(decoder.voices.begin(), decoder.voices.end(),
                       [](const Voice& voice) { return voice.active; });
}

// Passes that can go by before a voice reads its next note.
std::uint16_t passes_without_notes(const Decoder& decoder) {
    std::uint16_t passes = kVoiceEnd;
    for (const Voice& voice : decoder.voices) {
        if (voice.active) passes = std::min(passes, voice.remaining);
    }
    return passes;
}

// True when a pass that reads no note would change nothing, and so would every such pass after
// it: no envelope value can change any more, every envelope write is dropped by the latch cache,
// and the pass leaves current_latch where it is.
bool pass_changes_nothing(Decoder& decoder) {
    if (decoder.envelope.entries.empty()) return true;
    for (const Voice& voice : decoder.voices) {
        if (!envelope_settled(decoder, voice)) return false;
    }
    PsgStream& stream = decoder.stream;
    const std::uint8_t saved_latch = stream.current_latch;
    bool unchanged = true;
    for (const Voice& voice : decoder.voices) {
        if (latch_differs(stream, envelope_value(decoder, voice), true)) {
            unchanged = false;
            break;
        }
    }
    unchanged = unchanged && stream.current_latch == saved_latch;
    stream.current_latch = saved_latch;
    return unchanged;
}

// Lets `passes` passes that read no note and write nothing go by at once.
void skip_passes(Decoder& decoder, std::uint16_t passes) {
    const bool envelopes = !decoder.envelope.entries.empty();
    for (Voice& voice : decoder.voices) {
        if (!voice.active) continue;
        voice.remaining = static_cast<std::uint16_t>(voice.remaining - passes);
        if (envelopes) advance_envelope(decoder, voice, passes);
    }
    decoder.stream.pending_ticks += passes;
}

}  // namespace

// Plays the four voices side by side, one pass per tick, until every voice has ended. Stretches
// of passes that cannot change the output are added as ticks at once, so the cost follows the
// number of notes and envelope changes, not the sound's length.
void decode_agi_v2(std::span<const std::uint8_t> data, Envelopes envelopes, PsgStream& stream) {
    Decoder decoder{agidata::read_agi_sound(data), make_envelope_shape(envelopes), {}, stream};
    // A sound that has grown too long for the VGM header is refused; nothing more counts.
    while (any_active(decoder) && !stream.too_long) {
        const std::uint16_t quiet_passes = passes_without_notes(decoder);
        if (quiet_passes > 0 && pass_changes_nothing(decoder)) skip_passes(decoder, quiet_passes);
        make_pass(decoder);
    }
}

}  // namespace converter
