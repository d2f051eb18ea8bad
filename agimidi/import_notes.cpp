#include "agimidi/import_notes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include "agimidi/sound_tables.h"

namespace agimidi {

namespace {

// What a channel's controllers hold while the file plays.
struct ChannelState {
    std::uint16_t bend = kBendCentre;
    double bend_range = 2.0;  // semitones; General MIDI's default
    std::uint8_t volume = 127;
    std::uint8_t expression = 127;
    std::uint8_t rpn_msb = 127;
    std::uint8_t rpn_lsb = 127;
    std::vector<std::size_t> sounding;  // indexes of its notes not yet ended
};

// A track's next channel message to be looked at, and its time in sound ticks.
struct TrackCursor {
    std::uint64_t tick;
    double at;
    std::size_t track;
    std::size_t index;
};

bool comes_later(const TrackCursor& a, const TrackCursor& b) {
    return a.tick != b.tick ? a.tick > b.tick : a.track > b.track;
}

// Moves `cursor` to the track's first channel message from `index` on; false when there is
// none, or it is past `until`.
bool advance(const midi::Track& track, const TempoMap& map, std::optional<double> until,
             TrackCursor& cursor, std::size_t index) {
    while (index < track.events.size() && !midi::is_channel_message(track.events[index])) {
        ++index;
    }
    if (index == track.events.size()) return false;
    cursor.tick = track.events[index].tick;
    cursor.at = sound_ticks_at(map, cursor.tick);
    cursor.index = index;
    return !until || cursor.at <= *until;
}

double note_number(const ChannelState& channel, std::uint8_t key) {
    return key + (channel.bend - kBendCentre) * channel.bend_range / kBendCentre;
}

double loudness(const ChannelState& channel, std::uint8_t velocity) {
    if (velocity == 0 || channel.volume == 0 || channel.expression == 0) return -INFINITY;
    return decibels_of_level(velocity) + decibels_of_level(channel.volume) +
           decibels_of_level(channel.expression);
}

// More pieces than any piece of music has: past them changes no longer split notes, so that no
// file can make the work grow as the square of its events.
constexpr std::size_t kMostPieces = std::size_t{1} << 20;

// A change of pitch or loudness starts a new piece of every note sounding on the channel.
void add_pieces(std::vector<SourceNote>& notes, const ChannelState& channel, double at,
                std::size_t& pieces) {
    for (std::size_t n : channel.sounding) {
        if (pieces >= kMostPieces) return;
        ++pieces;
        SourceNote& note = notes[n];
        NotePiece piece{at, note_number(channel, note.key), channel.bend,
                        loudness(channel, note.velocity)};
        if (note.pieces.back().start == at) {
            note.pieces.back() = piece;
        } else {
            note.pieces.push_back(piece);
        }
    }
}

void control_change(std::vector<SourceNote>& notes, ChannelState& channel, std::uint8_t control,
                    std::uint8_t value, double at, std::size_t& pieces) {
    switch (control) {
        case 7:
            channel.volume = value;
            break;
        case 11:
            channel.expression = value;
            break;
        case 101:
            channel.rpn_msb = value;
            return;
        case 100:
            channel.rpn_lsb = value;
            return;
        case 6:
            if (channel.rpn_msb != 0 || channel.rpn_lsb != 0) return;
            channel.bend_range = value + std::fmod(channel.bend_range, 1.0);
            break;
        case 38:
            if (channel.rpn_msb != 0 || channel.rpn_lsb != 0) return;
            channel.bend_range = std::floor(channel.bend_range) + value / 100.0;
            break;
        default:
            return;
    }
    add_pieces(notes, channel, at, pieces);
}

}  // namespace

TempoMap make_tempo_map(const midi::MidiFile& file) {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> tempos;
    for (const midi::Track& track : file.tracks) {
        for (const midi::Event& event : track.events) {
            const std::span<const std::uint8_t> payload = midi::payload_of(track, event);
            if (event.status == midi::kMeta && event.data1 == midi::kMetaTempo &&
                payload.size() >= 3) {
                const std::uint32_t value = payload[0] << 16 | payload[1] << 8 | payload[2];
                if (value > 0) tempos.emplace_back(event.tick, value);
            }
        }
    }
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    TempoMap map;
    map.ticks_per_quarter = file.ticks_per_quarter;
    map.changes.push_back({});
    for (const auto& [tick, tempo] : tempos) {
        const double at = sound_ticks_at(map, tick);
        if (map.changes.back().tick == tick) {
            map.changes.back().microseconds_per_quarter = tempo;
        } else {
            map.changes.push_back({tick, at, tempo});
        }
    }
    return map;
}

double sound_ticks_at(const TempoMap& map, std::uint64_t tick) {
    const auto after = std::upper_bound(
        map.changes.begin(), map.changes.end(), tick,
        [](std::uint64_t t, const TempoMap::Change& change) { return t < change.tick; });
    const TempoMap::Change& change = *(after - 1);
    // Whole numbers as far as they go, so that files in this program's own timing convert
    // exactly: 16 MIDI ticks at 480 a quarter and 500000 microseconds a quarter are 1 tick.
    const double numerator = static_cast<double>(tick - change.tick) *
                             change.microseconds_per_quarter * kSoundTicksPerSecond;
    return change.sound_ticks + numerator / (map.ticks_per_quarter * 1e6);
}

std::uint64_t tick_at(const TempoMap& map, double sound_ticks) {
    const auto after = std::upper_bound(
        map.changes.begin(), map.changes.end(), sound_ticks,
        [](double t, const TempoMap::Change& change) { return t < change.sound_ticks; });
    const TempoMap::Change& change = *(after - 1);
    const double ticks = (sound_ticks - change.sound_ticks) * map.ticks_per_quarter * 1e6 /
                         (change.microseconds_per_quarter * kSoundTicksPerSecond);
    // Past any tick a file can give (deltas of 28 bits), and within 64 bits.
    return change.tick + static_cast<std::uint64_t>(std::clamp(std::ceil(ticks), 0.0, 1e18));
}

std::vector<SourceNote> collect_notes(const midi::MidiFile& file, const TempoMap& map,
                                      std::optional<double> until) {
    std::uint64_t file_end = 0;
    std::size_t note_ons = 0;
    for (const midi::Track& track : file.tracks) {
        file_end = std::max(file_end, track.end_tick);
        for (const midi::Event& event : track.events) {
            note_ons += midi::kind_of(event) == midi::kNoteOn && event.data2 > 0;
        }
    }
    // The tracks' channel messages merged in time order; at one time, track by track in file
    // order. Each track is in time order already: the next of each waits in a heap.
    std::vector<TrackCursor> next;
    next.reserve(file.tracks.size());
    for (std::size_t t = 0; t < file.tracks.size(); ++t) {
        TrackCursor cursor{0, 0, t, 0};
        if (advance(file.tracks[t], map, until, cursor, 0)) next.push_back(cursor);
    }
    std::make_heap(next.begin(), next.end(), comes_later);

    std::vector<SourceNote> notes;
    notes.reserve(note_ons);
    std::size_t pieces = 0;
    std::array<ChannelState, 16> channels;
    // Notes begun and not yet ended, in the order they began: a note-off ends the first of
    // its track, channel and key. Tens at a time, so a list serves, with what a note-off looks
    // for kept in it.
    struct Open {
        std::size_t note;
        std::size_t track;
        std::uint8_t channel;
        std::uint8_t key;
    };
    std::vector<Open> open;
    auto end_note = [&](std::size_t n, double at) {
        notes[n].end = at;
        std::vector<std::size_t>& sounding = channels[notes[n].channel].sounding;
        sounding.erase(std::find(sounding.begin(), sounding.end(), n));
    };
    while (!next.empty()) {
        std::pop_heap(next.begin(), next.end(), comes_later);
        const TrackCursor ref = next.back();
        const midi::Track& track = file.tracks[ref.track];
        if (advance(track, map, until, next.back(), ref.index + 1)) {
            std::push_heap(next.begin(), next.end(), comes_later);
        } else {
            next.pop_back();
        }
        const midi::Event& event = track.events[ref.index];
        const double at = ref.at;
        const std::uint8_t c = midi::channel_of(event);
        ChannelState& channel = channels[c];
        const std::uint8_t kind = midi::kind_of(event);
        const bool note_on = kind == midi::kNoteOn && event.data2 > 0;
        const bool note_off = kind == midi::kNoteOff || (kind == midi::kNoteOn && event.data2 == 0);
        if (note_on) {
            SourceNote note;
            note.track = static_cast<std::uint32_t>(ref.track);
            note.channel = c;
            note.key = event.data1;
            note.velocity = event.data2;
            note.start = at;
            note.pieces.push_back({at, note_number(channel, note.key), channel.bend,
                                   loudness(channel, note.velocity)});
            open.push_back({notes.size(), ref.track, c, note.key});
            channel.sounding.push_back(notes.size());
            notes.push_back(std::move(note));
        } else if (note_off) {
            const auto found = std::find_if(open.begin(), open.end(), [&](const Open& o) {
                return o.key == event.data1 && o.channel == c && o.track == ref.track;
            });
            if (found == open.end()) continue;
            end_note(found->note, at);
            open.erase(found);
        } else if (kind == midi::kPitchBend) {
            channel.bend = static_cast<std::uint16_t>(event.data1 | event.data2 << 7);
            add_pieces(notes, channel, at, pieces);
        } else if (kind == midi::kControlChange) {
            control_change(notes, channel, event.data1, event.data2, at, pieces);
        }
    }
    const double file_end_ticks = sound_ticks_at(map, file_end);
    const bool cut_short = until && file_end_ticks > *until;
    for (const Open& o : open) {
        notes[o.note].unended = !cut_short;
        end_note(o.note, std::max(cut_short ? *until : file_end_ticks, notes[o.note].start));
    }
    return notes;
}

}  // namespace agimidi
