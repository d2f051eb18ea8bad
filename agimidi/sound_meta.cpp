#include "agimidi/sound_meta.h"

#include "agidata/bytes.h"

namespace agimidi {

namespace {

constexpr std::uint8_t kTag[] = {0x7D, 'A', 'G', 'I'};
constexpr std::size_t kPrefixSize = sizeof kTag + 1;

midi::Event tagged_event(std::uint8_t kind) {
    midi::Event event;
    event.status = midi::kMeta;
    event.data1 = midi::kMetaSequencerSpecific;
    event.payload.assign(std::begin(kTag), std::end(kTag));
    event.payload.push_back(kind);
    return event;
}

// The bytes after the tag and kind, when `event` is ours and of `kind`.
std::optional<std::span<const std::uint8_t>> body_of(const midi::Event& event, std::uint8_t kind) {
    if (event.status != midi::kMeta || event.data1 != midi::kMetaSequencerSpecific) return {};
    const std::span<const std::uint8_t> payload = event.payload;
    if (payload.size() < kPrefixSize ||
        !std::equal(std::begin(kTag), std::end(kTag), payload.begin()) ||
        payload[sizeof kTag] != kind) {
        return {};
    }
    return payload.subspan(kPrefixSize);
}

}  // namespace

midi::Event voice_notes_event(std::size_t voice, const agidata::SoundVoice& notes) {
    midi::Event event = tagged_event(kVoiceNotesKind);
    event.payload.push_back(static_cast<std::uint8_t>(voice));
    for (const agidata::SoundNote& note : notes) {
        std::uint8_t bytes[agidata::kSoundNoteSize];
        agidata::put_u16le(bytes, note.duration);
        bytes[2] = note.tone_data;
        bytes[3] = note.tone_latch;
        bytes[4] = note.volume;
        event.payload.insert(event.payload.end(), std::begin(bytes), std::end(bytes));
    }
    return event;
}

midi::Event layout_event(std::span<const std::uint8_t> resource) {
    midi::Event event = tagged_event(kLayoutKind);
    event.payload.insert(event.payload.end(), resource.begin(), resource.end());
    return event;
}

std::optional<StoredVoice> read_voice_notes(const midi::Event& event) {
    const std::optional<std::span<const std::uint8_t>> body = body_of(event, kVoiceNotesKind);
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

std::optional<std::vector<std::uint8_t>> read_layout(const midi::Event& event) {
    const std::optional<std::span<const std::uint8_t>> body = body_of(event, kLayoutKind);
    if (!body) return {};
    return std::vector<std::uint8_t>(body->begin(), body->end());
}

}  // namespace agimidi
