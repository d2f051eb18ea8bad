#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "agimidi/convert.h"
#include "agimidi/import_notes.h"
#include "agimidi/messages.h"
#include "agimidi/report_line.h"
#include "agimidi/sound_meta.h"
#include "agimidi/sound_tables.h"

namespace agimidi {

namespace {

using agidata::kNoiseVoice;
using agidata::kSoundVoices;
using agidata::SoundNote;
using agidata::SoundVoice;

// Where a note may go: one voice, the tone voices that no track claims, or nowhere.
constexpr int kTonePool = -1;
constexpr int kNowhere = -2;

// A note on the grid of whole ticks, as it will be stored.
struct Placed {
    std::int64_t start = 0;
    std::int64_t end = 0;
    struct Piece {
        std::int64_t start;
        std::uint16_t divider_or_mode;
        std::uint8_t attenuation;
    };
    Pieces<Piece> pieces;
    std::uint32_t source = 0;         // index into the notes
    int raw = -1;                     // the stored note it is, unchanged
    std::uint8_t priority_pitch = 0;  // the note's key: higher first
    std::uint32_t order = 0;          // its place among its voice's notes before they are sorted
};

struct Import {
    const ImportSettings& settings;
    ImportResult& result;
    const ReportLines& report_lines;
    std::vector<SourceNote> notes;
    double offset = 0;  // --from, in sound ticks
    std::array<std::optional<SoundVoice>, kSoundVoices> stored;
    std::array<std::vector<Placed>, kSoundVoices> voices;
    std::size_t raised = 0;
    int lowest_raised = -1;  // the note index of the lowest note raised
    double largest_rounding = 0;
    double largest_rounding_at = 0;
};

// A pitch as "C#4 (61)", kept in place: thousands are written in a long report.
struct PitchName {
    char text[16];
    const char* c_str() const { return text; }
};

PitchName pitch_name(int key) {
    static constexpr const char* kNames[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                             "F#", "G",  "G#", "A",  "A#", "B"};
    PitchName name{};
    char* out = name.text;
    for (const char* c = kNames[key % 12]; *c != '\0'; ++c) *out++ = *c;
    const int octave = key / 12 - 1;
    if (octave < 0) *out++ = '-';
    *out++ = static_cast<char>('0' + (octave < 0 ? -octave : octave));
    *out++ = ' ';
    *out++ = '(';
    if (key >= 100) *out++ = static_cast<char>('0' + key / 100);
    if (key >= 10) *out++ = static_cast<char>('0' + key / 10 % 10);
    *out++ = static_cast<char>('0' + key % 10);
    *out++ = ')';
    return name;
}

constexpr std::size_t kLongestLine = 511;

// The report held before its lines are handed on, when they are.
constexpr std::size_t kReportHeld = 8192;

template <typename... Values>
void report(Import& run, const char* format, Values... values) {
    // Room for about a line a note, which costs nothing until it is written: the report of a
    // long piece is not copied as it grows.
    if (run.result.report.empty()) {
        run.result.report.reserve((run.report_lines ? kReportHeld : 80 * run.notes.size()) +
                                  kLongestLine);
    }
    const ReportValue filled[] = {report_value(values)...};
    const std::size_t start = run.result.report.size();
    append_report_line(run.result.report, format, filled);
    // A line is at most 511 bytes: only times given past any real length reach that.
    if (run.result.report.size() - start > kLongestLine)
        run.result.report.resize(start + kLongestLine);
    run.result.report.push_back('\n');
    if (run.report_lines && run.result.report.size() >= kReportHeld) {
        run.report_lines(run.result.report);
        run.result.report.clear();
    }
}

double seconds(const Import& run, double ticks) {
    return (ticks + run.offset) / kSoundTicksPerSecond;
}

// Far past the longest sound a resource holds (65,535 bytes of notes of at most 65,534 ticks),
// and well inside 64 bits.
constexpr double kLatestTick = 1e15;

std::int64_t rounded(Import& run, double ticks) {
    const double whole = std::clamp(std::floor(ticks + 0.5), -kLatestTick, kLatestTick);
    const double change = std::abs(whole - ticks);
    if (change > run.largest_rounding) {
        run.largest_rounding = change;
        run.largest_rounding_at = ticks;
    }
    return static_cast<std::int64_t>(whole);
}

// The voice a note goes to by the --voices map, or kNowhere.
int mapped_voice(const std::vector<VoiceSources>& map, const SourceNote& note) {
    for (std::size_t v = 0; v < map.size(); ++v) {
        const VoiceSources& sources = map[v];
        if (std::find(sources.channels.begin(), sources.channels.end(), note.channel + 1) !=
                sources.channels.end() ||
            std::find(sources.tracks.begin(), sources.tracks.end(),
                      static_cast<int>(note.track) + 1) != sources.tracks.end()) {
            return static_cast<int>(v);
        }
    }
    return kNowhere;
}

// Each note's destination. Tracks that carry a voice's stored notes play that voice, unless
// --voices says otherwise: then the stored notes are not used either.
std::vector<int> destinations(Import& run, const midi::MidiFile& file,
                              std::array<int, kSoundVoices>& claimed_by_track) {
    claimed_by_track.fill(-1);
    std::vector<int> track_voice(file.tracks.size(), kNowhere);
    for (std::size_t t = 0; t < file.tracks.size() && !run.settings.voices; ++t) {
        for (const midi::Event& event : file.tracks[t].events) {
            if (std::optional<StoredVoice> stored = read_voice_notes(file.tracks[t], event)) {
                if (claimed_by_track[stored->voice] >= 0) continue;
                claimed_by_track[stored->voice] = static_cast<int>(t);
                track_voice[t] = static_cast<int>(stored->voice);
                run.stored[stored->voice] = std::move(stored->notes);
                break;
            }
        }
    }
    std::vector<int> where(run.notes.size(), kNowhere);
    std::size_t drums = 0;
    for (std::size_t n = 0; n < run.notes.size(); ++n) {
        const SourceNote& note = run.notes[n];
        if (run.settings.voices) {
            where[n] = mapped_voice(*run.settings.voices, note);
        } else if (track_voice[note.track] != kNowhere) {
            where[n] = track_voice[note.track];
        } else if (note.channel == kPercussionChannel) {
            if (run.settings.no_drums) {
                ++drums;
                where[n] = kNowhere;
                continue;
            }
            where[n] = claimed_by_track[kNoiseVoice] >= 0 ? kNowhere : int{kNoiseVoice};
        } else {
            where[n] = kTonePool;
        }
    }
    if (drums > 0) report(run, text::kDroppedDrums, drums);
    return where;
}

// The sounding stored notes of a voice by their times, each taken by one placed note at most.
struct StoredTimes {
    struct At {
        std::int64_t start;
        std::int64_t end;
        int index;
        auto operator<=>(const At&) const = default;
    };
    std::vector<At> notes;  // in order of start, end, index
    std::vector<bool> taken;
};

StoredTimes stored_times(const SoundVoice& stored, std::size_t voice) {
    StoredTimes times;
    times.notes.reserve(stored.size());
    std::int64_t tick = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const std::int64_t end = tick + stored[i].duration;
        if (note_form(voice, stored[i])) times.notes.push_back({tick, end, static_cast<int>(i)});
        tick = end;
    }
    std::sort(times.notes.begin(), times.notes.end());
    times.taken.assign(times.notes.size(), false);
    return times;
}

// The stored note that `placed` is, unchanged, or -1: one of the same times, as export writes
// it with the note's key, bend and velocity, and its loudness.
int find_stored(const Import& run, std::size_t voice, const Placed& placed, StoredTimes& times) {
    const SourceNote& note = run.notes[placed.source];
    if (note.pieces.size() != 1) return -1;
    const SoundVoice& stored = *run.stored[voice];
    auto at = std::lower_bound(times.notes.begin(), times.notes.end(),
                               StoredTimes::At{placed.start, placed.end, -1});
    for (; at != times.notes.end() && at->start == placed.start && at->end == placed.end; ++at) {
        const std::size_t slot = static_cast<std::size_t>(at - times.notes.begin());
        if (times.taken[slot]) continue;
        const SoundNote& candidate = stored[at->index];
        const std::optional<NoteForm> form = note_form(voice, candidate);
        if (!form || form->key != note.key || form->velocity != note.velocity) continue;
        if (voice != kNoiseVoice && form->bend != note.pieces[0].bend) continue;
        if (attenuation_of_decibels(note.pieces[0].decibels) != agidata::attenuation(candidate)) {
            continue;
        }
        times.taken[slot] = true;
        return at->index;
    }
    return -1;
}

// The note on the grid of ticks, inside --from and --to, its pieces turned into what `voice`
// (a tone voice for the pool) plays; nothing when nothing of it is left.
std::optional<Placed> place(Import& run, std::size_t n, bool noise) {
    const SourceNote& note = run.notes[n];
    const double from = run.offset;
    const double to = run.settings.to_seconds ? *run.settings.to_seconds * kSoundTicksPerSecond
                                              : std::numeric_limits<double>::infinity();
    const double start = std::max(note.start, from);
    const double end = std::min(note.end, to);
    if (end < start || (end == start && note.start != note.end)) return {};
    Placed placed;
    placed.source = static_cast<std::uint32_t>(n);
    placed.start = rounded(run, start - from);
    placed.end = rounded(run, end - from);
    placed.priority_pitch = note.key;
    for (std::size_t p = 0; p < note.pieces.size(); ++p) {
        const NotePiece& piece = note.pieces[p];
        const std::int64_t piece_start =
            std::max(placed.start, rounded(run, std::max(piece.start, from) - from));
        if (piece_start >= placed.end && !placed.pieces.empty()) break;
        std::uint8_t attenuation = agidata::kSilentAttenuation;
        if (std::isfinite(piece.decibels)) attenuation = attenuation_of_decibels(piece.decibels);
        std::uint16_t value = 0;
        if (noise) {
            value = noise_mode_of_percussion(note.key);
        } else {
            int octaves = 0;
            value = divider_of_note_number(piece.note_number, octaves);
            if (octaves > 0) {
                ++run.raised;
                if (run.lowest_raised < 0 || note.key < run.notes[run.lowest_raised].key) {
                    run.lowest_raised = static_cast<int>(n);
                }
            }
        }
        const Placed::Piece made{piece_start, value, attenuation};
        if (!placed.pieces.empty() && placed.pieces.back().start == piece_start) {
            placed.pieces.back() = made;
        } else {
            placed.pieces.push_back(made);
        }
    }
    return placed;
}

// True when `a` keeps its voice against `b`: the higher note, then the newer.
bool outranks(const Placed& a, const Placed& b) {
    if (a.priority_pitch != b.priority_pitch) return a.priority_pitch > b.priority_pitch;
    return a.start > b.start;
}

// Gives the notes (in start order) the `count` voices of `targets`: a note takes a free voice,
// or the voice of the lowest-ranked sounding note when it outranks it, which is cut there;
// otherwise it is dropped. Zero-tick notes (kept only where they are stored notes) take no
// voice's time.
void allocate(Import& run, std::vector<Placed>& notes, std::span<const std::size_t> targets) {
    // The notes come in the order of their source notes: that order breaks the last ties.
    std::sort(notes.begin(), notes.end(), [](const Placed& a, const Placed& b) {
        if (a.start != b.start) return a.start < b.start;
        if (a.priority_pitch != b.priority_pitch) return a.priority_pitch > b.priority_pitch;
        return a.source < b.source;
    });
    for (std::size_t target : targets)
        run.voices[target].reserve(run.voices[target].size() + notes.size());
    std::vector<std::optional<Placed>> sounding(targets.size());
    auto release = [&](std::size_t slot) {
        run.voices[targets[slot]].push_back(std::move(*sounding[slot]));
        sounding[slot].reset();
    };
    for (Placed& note : notes) {
        const SourceNote& source = run.notes[note.source];
        for (std::size_t slot = 0; slot < targets.size(); ++slot) {
            if (sounding[slot] && sounding[slot]->end <= note.start) release(slot);
        }
        if (note.start == note.end) {
            if (targets.size() == 1) run.voices[targets[0]].push_back(std::move(note));
            continue;
        }
        std::optional<std::size_t> chosen;
        for (std::size_t slot = 0; slot < targets.size() && !chosen; ++slot) {
            if (!sounding[slot]) chosen = slot;
        }
        if (!chosen && targets.empty()) {
            report(run, text::kDroppedNoVoice, seconds(run, note.start), source.channel + 1,
                   pitch_name(source.key).c_str());
            continue;
        }
        if (!chosen) {
            std::size_t lowest = 0;
            for (std::size_t slot = 1; slot < targets.size(); ++slot) {
                if (outranks(*sounding[lowest], *sounding[slot])) lowest = slot;
            }
            if (!outranks(note, *sounding[lowest])) {
                report(run, text::kDroppedNoVoice, seconds(run, note.start), source.channel + 1,
                       pitch_name(source.key).c_str());
                continue;
            }
            Placed& loser = *sounding[lowest];
            const SourceNote& lost = run.notes[loser.source];
            if (loser.start == note.start) {
                report(run, text::kDroppedNoVoice, seconds(run, loser.start), lost.channel + 1,
                       pitch_name(lost.key).c_str());
                sounding[lowest].reset();
            } else {
                report(run, text::kCut, seconds(run, loser.start), lost.channel + 1,
                       pitch_name(lost.key).c_str(), seconds(run, note.start));
                loser.end = note.start;
                while (loser.pieces.size() > 1 && loser.pieces.back().start >= loser.end) {
                    loser.pieces.pop_back();
                }
                loser.raw = -1;
                release(lowest);
            }
            chosen = lowest;
        }
        sounding[*chosen] = std::move(note);
    }
    for (std::size_t slot = 0; slot < targets.size(); ++slot) {
        if (sounding[slot]) release(slot);
    }
}

// Appends the note, in as many notes as its length needs. A voice stops growing at four times
// the notes a resource holds (which the caller then refuses, giving that size at the least),
// however long its notes and silences, so that no file's times can make the work unbounded.
void append_split(SoundVoice& voice, std::int64_t ticks, SoundNote note) {
    constexpr std::size_t kMostNotes = 4 * agidata::kLargestSound / agidata::kSoundNoteSize;
    do {
        if (voice.size() >= kMostNotes) return;
        note.duration =
            static_cast<std::uint16_t>(std::min<std::int64_t>(ticks, agidata::kLongestNote));
        voice.push_back(note);
        ticks -= note.duration;
    } while (ticks > 0);
}

SoundNote plain_note(std::size_t voice, std::uint16_t value, std::uint8_t attenuation) {
    return voice == kNoiseVoice
               ? agidata::plain_noise_note(0, static_cast<std::uint8_t>(value), attenuation)
               : agidata::plain_tone_note(voice, 0, value, attenuation);
}

// True when the stored notes from `first` up to `last` (excluded) are all silent and last
// `ticks` together (any length for -1).
bool stored_silence(const SoundVoice& stored, int first, int last, std::int64_t ticks) {
    std::int64_t total = 0;
    for (int i = first; i < last; ++i) {
        if (agidata::attenuation(stored[i]) != agidata::kSilentAttenuation) return false;
        total += stored[i].duration;
    }
    return ticks < 0 || total == ticks;
}

// The voice's notes: its placed notes in time order with silence between them, stored notes
// where they are unchanged.
SoundVoice build_voice(Import& run, std::size_t v) {
    std::vector<Placed>& placed = run.voices[v];
    // In time order; the order they came in breaks the last ties.
    for (std::size_t i = 0; i < placed.size(); ++i) placed[i].order = static_cast<std::uint32_t>(i);
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.start != b.start) return a.start < b.start;
        const bool a_zero = a.end == a.start;
        const bool b_zero = b.end == b.start;
        if (a_zero != b_zero) return a_zero;
        if (a.raw != b.raw) return a.raw < b.raw;
        return a.order < b.order;
    });
    const SoundVoice* stored = run.stored[v] ? &*run.stored[v] : nullptr;
    SoundVoice out;
    // Commonly a note and a silence each, or the stored notes.
    out.reserve(std::max(2 * placed.size(), stored ? stored->size() : 0));
    std::int64_t tick = 0;
    int last_raw = -1;        // the stored note placed last; -1 at the voice's start
    bool follows_raw = true;  // whether the last note placed was a stored one
    for (const Placed& note : placed) {
        const std::int64_t start = std::max(note.start, tick);
        if (note.end < start) continue;
        if (stored && note.raw > last_raw && follows_raw && note.start == start &&
            stored_silence(*stored, last_raw + 1, note.raw, start - tick)) {
            out.insert(out.end(), stored->begin() + (last_raw + 1), stored->begin() + note.raw);
        } else if (start > tick) {
            append_split(out, start - tick, plain_note(v, 0, agidata::kSilentAttenuation));
        }
        if (stored && note.raw >= 0 && note.start == start) {
            out.push_back((*stored)[note.raw]);
            last_raw = note.raw;
            follows_raw = true;
        } else {
            for (std::size_t p = 0; p < note.pieces.size(); ++p) {
                const std::int64_t piece_end =
                    p + 1 < note.pieces.size() ? note.pieces[p + 1].start : note.end;
                const std::int64_t piece_start = std::max(note.pieces[p].start, start);
                if (piece_end <= piece_start && note.end != note.start) continue;
                append_split(
                    out, piece_end - piece_start,
                    plain_note(v, note.pieces[p].divider_or_mode, note.pieces[p].attenuation));
            }
            follows_raw = false;
        }
        tick = note.end;
    }
    // The stored voice's silent notes after its last sounding one: its exact end.
    if (stored && follows_raw &&
        stored_silence(*stored, last_raw + 1, static_cast<int>(stored->size()), -1)) {
        out.insert(out.end(), stored->begin() + (last_raw + 1), stored->end());
    }
    return out;
}

// The latest time (sound ticks) up to which the voices fit in a resource.
double fits_up_to(const agidata::AgiSound& sound) {
    std::vector<std::pair<std::int64_t, std::size_t>> starts;  // each note's start
    for (const SoundVoice& voice : sound.voices) {
        std::int64_t tick = 0;
        for (const SoundNote& note : voice) {
            starts.emplace_back(tick, 0);
            tick += note.duration;
        }
    }
    std::sort(starts.begin(), starts.end());
    std::size_t size = agidata::kSoundHeaderSize + 2 * kSoundVoices;
    for (const auto& [tick, unused] : starts) {
        size += agidata::kSoundNoteSize;
        if (size > agidata::kLargestSound) return static_cast<double>(tick);
    }
    return 0;
}

}  // namespace

bool read_midi_for_import(std::span<const std::uint8_t> bytes, const ImportSettings& settings,
                          midi::MidiFile& file, midi::ReadError& error) {
    if (!settings.to_seconds) return midi::read_midi(bytes, file, error);
    return midi::read_midi_up_to(bytes, file, error, [&](const midi::MidiFile& tempos) {
        return tick_at(make_tempo_map(tempos), *settings.to_seconds * kSoundTicksPerSecond);
    });
}

ImportResult import_midi(const midi::MidiFile& file, const ImportSettings& settings,
                         const ReportLines& report_lines) {
    ImportResult result;
    Import run{settings, result, report_lines, {}, 0, {}, {}, 0, -1, 0, 0};
    const TempoMap map = make_tempo_map(file);
    std::optional<double> until;
    if (settings.to_seconds) until = *settings.to_seconds * kSoundTicksPerSecond;
    run.notes = collect_notes(file, map, until);
    if (settings.from_seconds) run.offset = *settings.from_seconds * kSoundTicksPerSecond;
    for (const SourceNote& note : run.notes) {
        if (note.unended) {
            report(run, text::kUnended, note.start / kSoundTicksPerSecond, note.channel + 1,
                   pitch_name(note.key).c_str(), note.end / kSoundTicksPerSecond);
        }
    }
    std::array<int, kSoundVoices> claimed{};
    const std::vector<int> where = destinations(run, file, claimed);
    // A file of this program's keeps its voices' notes even where none sounds.
    if (run.notes.empty() &&
        std::none_of(claimed.begin(), claimed.end(), [](int t) { return t >= 0; })) {
        result.error = text::kNoNotes;
        return result;
    }

    std::array<std::vector<Placed>, kSoundVoices> fixed;
    std::vector<Placed> pool;
    pool.reserve(static_cast<std::size_t>(std::count(where.begin(), where.end(), kTonePool)));
    for (std::size_t v = 0; v < kSoundVoices; ++v) {
        fixed[v].reserve(
            static_cast<std::size_t>(std::count(where.begin(), where.end(), static_cast<int>(v))));
    }
    for (std::size_t n = 0; n < run.notes.size(); ++n) {
        const SourceNote& note = run.notes[n];
        if (where[n] == kNowhere) {
            if (settings.voices) {
                report(run, text::kDroppedUnmapped, note.start / kSoundTicksPerSecond,
                       note.channel + 1, pitch_name(note.key).c_str());
            } else if (!(note.channel == kPercussionChannel && settings.no_drums)) {
                report(run, text::kDroppedNoVoice, note.start / kSoundTicksPerSecond,
                       note.channel + 1, pitch_name(note.key).c_str());
            }
            continue;
        }
        const bool noise = where[n] == int{kNoiseVoice};
        std::optional<Placed> placed = place(run, n, noise);
        if (!placed) continue;
        (where[n] == kTonePool ? pool : fixed[where[n]]).push_back(std::move(*placed));
    }
    for (std::size_t v = 0; v < kSoundVoices; ++v) {
        if (run.stored[v]) {
            StoredTimes times = stored_times(*run.stored[v], v);
            for (Placed& placed : fixed[v]) placed.raw = find_stored(run, v, placed, times);
        }
        // Notes that round to no time at all make no sound: only stored notes keep them.
        std::erase_if(fixed[v], [&](const Placed& p) {
            if (p.start != p.end || p.raw >= 0) return false;
            const SourceNote& note = run.notes[p.source];
            report(run, text::kDroppedShort, note.start / kSoundTicksPerSecond, note.channel + 1,
                   pitch_name(note.key).c_str());
            return true;
        });
    }
    std::erase_if(pool, [&](const Placed& p) {
        if (p.start != p.end) return false;
        const SourceNote& note = run.notes[p.source];
        report(run, text::kDroppedShort, note.start / kSoundTicksPerSecond, note.channel + 1,
               pitch_name(note.key).c_str());
        return true;
    });
    for (std::size_t v = 0; v < kSoundVoices; ++v) {
        const std::size_t target[] = {v};
        allocate(run, fixed[v], target);
    }
    std::vector<std::size_t> free_tones;
    for (std::size_t v = 0; v < kNoiseVoice; ++v) {
        if (claimed[v] < 0 && !settings.voices) free_tones.push_back(v);
    }
    allocate(run, pool, free_tones);

    if (run.raised > 0) {
        const SourceNote& lowest = run.notes[run.lowest_raised];
        report(run, text::kRaised, run.raised, pitch_name(45).c_str(),
               pitch_name(lowest.key).c_str(), lowest.start / kSoundTicksPerSecond,
               lowest.channel + 1);
    }
    if (run.largest_rounding > 1e-6) {
        report(run, text::kRounding, run.largest_rounding * 1000.0 / kSoundTicksPerSecond,
               seconds(run, run.largest_rounding_at));
    }

    agidata::AgiSound sound;
    for (std::size_t v = 0; v < kSoundVoices; ++v) sound.voices[v] = build_voice(run, v);
    std::array<std::size_t, kSoundVoices> counts{};
    for (std::size_t v = 0; v < kSoundVoices; ++v) counts[v] = sound.voices[v].size();
    const std::size_t size = agidata::agi_sound_size(counts);
    if (size > agidata::kLargestSound) {
        char line[512];
        std::snprintf(line, sizeof line, text::kTooLong, size, seconds(run, fits_up_to(sound)));
        result.error = line;
        return result;
    }
    // The layout the sound came in, where it still holds these notes.
    bool in_layout = false;
    if (!file.tracks.empty()) {
        for (const midi::Event& event : file.tracks[0].events) {
            if (const std::optional<std::span<const std::uint8_t>> layout =
                    read_layout(file.tracks[0], event)) {
                in_layout = agidata::reads_as(*layout, sound);
                if (in_layout) result.resource.assign(layout->begin(), layout->end());
                break;
            }
        }
    }
    if (!in_layout) result.resource = agidata::write_agi_sound(sound);
    result.ok = true;
    return result;
}

}  // namespace agimidi
