#include "agimidi/sound_meta.h"

#include "agidata/bytes.h"

namespace agimidi {

namespace {

constexpr std::uint8_t kTag[] = {0x7D, 'A', 'G', 'I'};
constexpr std::size_t kPrefixSize = sizeof kTag + 1;

midi::Event tagged_event(midi::Track& track, std::uint8_t kind,
                         std::span<const std::uint8_t> body) {
    std::vector<std::uint8_t> payload(std::begin(kTag), std::end(kTag));
    payload.push_back(kind);
    payload.insert(payload.end(), body.begin(), body.end());
    midi::Event event;
    event.status = midi::kMeta;
    event.data1 = midi::kMetaSequencerSpecific;
    return midi::with_payload(track, event, payload);
}

// The bytes after the tag and kind, when `event` is ours and of `kind`.
std::optional<std::span<const std::uint8_t>> body_of(const midi::Track& track,
                                                     const midi::Event& event, std::uint8_t kind) {
    if (event.status != midi::kMeta || event.data1 != midi::kMetaSequencerSpecific) return {};
    const std::span<const std::uint8_t> payload = midi::payload_of(track, event);
    if (payload.size() < kPrefixSize ||
        !std::equal(std::begin(kTag), std::end(kTag), payload.begin()) ||
        payload[sizeof kTag] != kind) {
        return {};
    }
    return payload.subspan(kPrefixSize);
}

}  // namespace

midi::Event voice_notes_event(midi::Track& track, std::size_t voice,
                              const agidata::SoundVoice& notes) {
    std::vector<std::uint8_t> body{static_cast<std::uint8_t>(voice)};
    for (const agidata::SoundNote& note : notes) {
        std::uint8_t bytes[agidata::kSoundNoteSize];
        agidata::put_u16le(bytes, note.duration);
        bytes[2] = note.tone_data;
        bytes[3] = note.tone_latch;
        bytes[4] = note.volume;
        body.insert(body.end(), std::begin(bytes), std::end(bytes));
    }
    return tagged_event(track, kVoiceNotesKind, body);
}

midi::Event layout_event(midi::Track& track, std::span<const std::uint8_t> resource) {
    return tagged_event(track, kLayoutKind, resource);
}

std::optional<StoredVoice> read_voice_notes(const midi::Track& track, const midi::Event& event) {
    const std::optional<std::span<const std::uint8_t>> body =
        body_of(track, event, kVoiceNotesKind);
    if (!body || body->empty() || (*body)[0] >= agidata::kSoundVoices ||
        (body->size() - 1) % agidata::kSoundNoteSize != 0) {
        return {};
    }
    StoredVoice stored{(*body)[0], {}};
    for (std::size_t at = 1; at < body->size(); at += agidata::kSoundNoteSize) {
        const std::uint8_t* note = body->data() + at;
        stored.notes.push_back({agidata::u16le(note), note[2], note[3], note[4]});
    }
    return stored;
}

std::optional<std::vector<std::uint8_t>> read_layout(const midi::Track& track,
                                                     const midi::Event& event) {
    const std::optional<std::span<const std::uint8_t>> body = body_of(track, event, kLayoutKind);
    if (!body) return {};
    return std::vector<std::uint8_t>(body->begin(), body->end());
}

}  // namespace agimidi
