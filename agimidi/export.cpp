/*
 * Turns a sound resource into a MIDI file: a tempo track first, then a track for each voice,
 * sounding or not. A voice track carries its notes twice, as playable events and as one event with
 * the stored notes, which the import takes back where the playable ones still match. note_form is
 * the one mapping from a stored note to key, bend and velocity; the import calls it too, to
 * recognise unchanged notes, so a change to it affects both directions.
 */
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "agimidi/convert.h"
#include "agimidi/sound_meta.h"
#include "agimidi/sound_tables.h"

namespace agimidi {

namespace {

constexpr const char* kTrackNames[] = {"Tone 1", "Tone 2", "Tone 3", "Noise"};

midi::Event channel_event(std::uint64_t tick, std::uint8_t kind, std::uint8_t channel,
                          std::uint8_t data1, std::uint8_t data2 = 0) {
    return midi::channel_message(tick, static_cast<std::uint8_t>(kind | channel), data1, data2);
}

void add_meta(midi::Track& track, std::uint8_t type, std::span<const std::uint8_t> payload) {
    midi::Event event;
    event.status = midi::kMeta;
    event.data1 = type;
    track.events.push_back(midi::with_payload(track, event, payload));
}

midi::Track tempo_track(std::span<const std::uint8_t> resource, const agidata::AgiSound& sound) {
    midi::Track track;
    track.events.reserve(3);
    // The tempo payload is three bytes, highest first.
    const std::uint8_t tempo[] = {kMicrosecondsPerQuarter >> 16 & 0xFF,
                                  kMicrosecondsPerQuarter >> 8 & 0xFF,
                                  kMicrosecondsPerQuarter & 0xFF};
    add_meta(track, midi::kMetaTempo, tempo);
    // The denominator is given as a power of two, so 4, 2 means 4/4; then 24 MIDI clocks a click
    // and 8 thirty-second notes a quarter.
    const std::uint8_t four_four[] = {4, 2, 24, 8};
    add_meta(track, midi::kMetaTimeSignature, four_four);
    if (!agidata::is_plain_layout(resource, sound)) {
        track.events.push_back(layout_event(track, resource));
    }
    return track;
}

// The pitch bend range, by registered parameter 0, and the instrument.
void start_channel(midi::Track& track, std::uint8_t channel) {
    // The order matters: 101 and 100 select the parameter, 6 and 38 set its value, and the closing
    // 127s deselect it, so that a later data entry cannot change the range.
    const std::uint8_t controls[][2] = {{101, 0}, {100, 0},   {6, kBendRangeSemitones},
                                        {38, 0},  {101, 127}, {100, 127}};
    for (const auto& control : controls) {
        track.events.push_back(
            channel_event(0, midi::kControlChange, channel, control[0], control[1]));
    }
    if (channel != kPercussionChannel) {
        track.events.push_back(channel_event(0, midi::kProgramChange, channel, kSquareLeadProgram));
    }
}

midi::Track voice_track(std::size_t voice, const agidata::SoundVoice& notes) {
    const std::uint8_t channel = kVoiceChannels[voice];
    midi::Track track;
    // A name, the channel's set-up, the stored notes, then at most three events a note.
    track.events.reserve(10 + 3 * notes.size());
    const std::string_view name = kTrackNames[voice];
    // The name, then the stored notes' tag, kind, voice and five bytes a note.
    track.payloads.reserve(name.size() + 6 + agidata::kSoundNoteSize * notes.size());
    add_meta(track, midi::kMetaTrackName,
             std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    start_channel(track, channel);
    track.events.push_back(voice_notes_event(track, voice, notes));
    std::uint64_t tick = 0;
    std::uint16_t bend = kBendCentre;
    for (const agidata::SoundNote& note : notes) {
        const std::uint64_t end = tick + std::uint64_t{note.duration} * kMidiTicksPerSoundTick;
        // A silent note writes no events but still moves the tick on.
        if (const std::optional<NoteForm> form = note_form(voice, note)) {
            // Sent only on a change, and ahead of the note-on at the same tick, so that the note
            // starts at its pitch. The low seven bits go first: 8192 is sent as 0, 64.
            if (channel != kPercussionChannel && form->bend != bend) {
                bend = form->bend;
                track.events.push_back(channel_event(tick, midi::kPitchBend, channel, bend & 0x7F,
                                                     static_cast<std::uint8_t>(bend >> 7)));
            }
            track.events.push_back(
                channel_event(tick, midi::kNoteOn, channel, form->key, form->velocity));
            // The next note starts at this same tick and its events are added later, so a repeated
            // key is released before it is struck again.
            track.events.push_back(channel_event(end, midi::kNoteOff, channel, form->key, 0));
        }
        tick = end;
    }
    // Keeps a closing silence in the track's length, since no note event marks it.
    track.end_tick = tick;
    return track;
}

}  // namespace

std::optional<NoteForm> note_form(std::size_t voice, const agidata::SoundNote& note) {
    const std::uint8_t attenuation = agidata::attenuation(note);
    if (attenuation == agidata::kSilentAttenuation) return {};
    NoteForm form;
    form.velocity = velocity_of_attenuation(attenuation);
    // Noise takes its key from the mode alone; bend stays at its default.
    if (voice == agidata::kNoiseVoice) {
        form.key = percussion_of_noise_mode(agidata::noise_mode(note));
    } else {
        const MidiPitch pitch = pitch_of_divider(agidata::tone_divider(note));
        form.key = pitch.key;
        form.bend = pitch.bend;
    }
    return form;
}

midi::MidiFile export_sound(std::span<const std::uint8_t> resource) {
    const agidata::AgiSound sound = agidata::read_agi_sound(resource);
    midi::MidiFile file;
    file.format = 1;
    file.ticks_per_quarter = kTicksPerQuarter;
    file.tracks.reserve(1 + agidata::kSoundVoices);
    file.tracks.push_back(tempo_track(resource, sound));
    for (std::size_t v = 0; v < agidata::kSoundVoices; ++v) {
        file.tracks.push_back(voice_track(v, sound.voices[v]));
    }
    return file;
}

}  // namespace agimidi
