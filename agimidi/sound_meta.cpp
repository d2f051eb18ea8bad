/*
 * Stores AGI sound data in sequencer-specific meta events of a MIDI track and reads it back. Both
 * kinds of event share one form: a tag, a kind byte, then a body. tagged_event writes that form
 * and body_of checks and strips it, so the two must change together. voice_notes_event and
 * read_voice_notes are a pair for one voice's notes, layout_event and read_layout for a resource's
 * bytes. Readers return nothing for an event that is not theirs.
 */
#include "agimidi/sound_meta.h"

#include "agidata/bytes.h"

namespace agimidi {

namespace {

constexpr std::uint8_t kTag[] = {0x7D, 'A', 'G', 'I'};
// Four tag bytes and the kind byte: a body starts 5 bytes into the payload.
constexpr std::size_t kPrefixSize = sizeof kTag + 1;

// Appends the tag and `kind` to the track's payloads, with room for `body_size` bytes more, which
// `append_body` appends; the event points at them all.
template <typename AppendBody>
midi::Event tagged_event(midi::Track& track, std::uint8_t kind, std::size_t body_size,
                         AppendBody append_body) {
    // Taken before anything is appended: the event's payload runs from here, behind those of
    // earlier events in the same vector.
    const std::size_t from = track.payloads.size();
    track.payloads.reserve(from + kPrefixSize + body_size);
    track.payloads.insert(track.payloads.end(), std::begin(kTag), std::end(kTag));
    track.payloads.push_back(kind);
    append_body(track.payloads);
    midi::Event event;
    event.status = midi::kMeta;
    event.data1 = midi::kMetaSequencerSpecific;
    return midi::with_payload_from(track, event, from);
}

// The bytes after the tag and kind, when `event` is ours and of `kind`.
std::optional<std::span<const std::uint8_t>> body_of(const midi::Track& track,
                                                     const midi::Event& event, std::uint8_t kind) {
    if (event.status != midi::kMeta || event.data1 != midi::kMetaSequencerSpecific) return {};
    const std::span<const std::uint8_t> payload = midi::payload_of(track, event);
    // The size is tested first, so that neither the comparison nor the kind byte reads past a
    // short payload.
    if (payload.size() < kPrefixSize ||
        !std::equal(std::begin(kTag), std::end(kTag), payload.begin()) ||
        payload[sizeof kTag] != kind) {
        return {};
    }
    // May be an empty span, which differs from no value: the event is ours but has no body.
    return payload.subspan(kPrefixSize);
}

}  // namespace

midi::Event voice_notes_event(midi::Track& track, std::size_t voice,
                              const agidata::SoundVoice& notes) {
    // One byte for the voice, then the notes one after another.
    return tagged_event(track, kVoiceNotesKind, 1 + agidata::kSoundNoteSize * notes.size(),
                        [&](std::vector<std::uint8_t>& out) {
                            out.push_back(static_cast<std::uint8_t>(voice));
                            for (const agidata::SoundNote& note : notes) {
                                std::uint8_t bytes[agidata::kSoundNoteSize];
                                // The duration takes bytes 0 and 1, low byte first.
                                // read_voice_notes takes the fields from these same places, so the
                                // order is part of the stored format.
                                agidata::put_u16le(bytes, note.duration);
                                bytes[2] = note.tone_data;
                                bytes[3] = note.tone_latch;
                                bytes[4] = note.volume;
                                out.insert(out.end(), std::begin(bytes), std::end(bytes));
                            }
                        });
}

midi::Event layout_event(midi::Track& track, std::span<const std::uint8_t> resource) {
    return tagged_event(track, kLayoutKind, resource.size(), [&](std::vector<std::uint8_t>& out) {
        out.insert(out.end(), resource.begin(), resource.end());
    });
}

std::optional<StoredVoice> read_voice_notes(const midi::Track& track, const midi::Event& event) {
    const std::optional<std::span<const std::uint8_t>> body =
        body_of(track, event, kVoiceNotesKind);
    // The empty test must come before the others: they read the first byte and subtract 1 from the
    // size, which would wrap at 0. A body of the voice byte alone passes and gives a voice without
    // notes.
    if (!body || body->empty() || (*body)[0] >= agidata::kSoundVoices ||
        (body->size() - 1) % agidata::kSoundNoteSize != 0) {
        return {};
    }
    StoredVoice stored{(*body)[0], {}};
    stored.notes.reserve((body->size() - 1) / agidata::kSoundNoteSize);
    for (std::size_t at = 1; at < body->size(); at += agidata::kSoundNoteSize) {
        const std::uint8_t* note = body->data() + at;
        stored.notes.push_back({agidata::u16le(note), note[2], note[3], note[4]});
    }
    return stored;
}

std::optional<std::span<const std::uint8_t>> read_layout(const midi::Track& track,
                                                         const midi::Event& event) {
    // The body is passed on as a view, without a copy or a check of what it holds.
    return body_of(track, event, kLayoutKind);
}

}  // namespace agimidi
