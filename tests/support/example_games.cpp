#include "tests/support/example_games.h"

#include <string>

#include "tests/support/logic_builder.h"
#include "tests/support/sample_data.h"

namespace testsupport {

namespace {

using agidata::ResourceKind;
using Bytes = std::vector<std::uint8_t>;

// A picture: pen commands (F0 picture colour, F2 priority colour, F6 absolute lines, F8 fill)
// over pseudo-random coordinates within 160 x 168, with a change of colour halfway, ended by FF.
Bytes picture_bytes(std::size_t lines, std::uint64_t seed) {
    Bytes coordinates = random_bytes(lines * 4, seed);
    Bytes bytes = {0xF0, static_cast<std::uint8_t>(seed % 16), 0xF2,
                   static_cast<std::uint8_t>(seed / 16 % 16), 0xF6};
    for (std::size_t i = 0; i < coordinates.size(); i += 2) {
        if (i == coordinates.size() / 2) {
            bytes.insert(bytes.end(), {0xF0, static_cast<std::uint8_t>((seed + 7) % 16), 0xF6});
        }
        bytes.push_back(static_cast<std::uint8_t>(coordinates[i] % 160));
        bytes.push_back(static_cast<std::uint8_t>(coordinates[i + 1] % 168));
    }
    bytes.insert(bytes.end(), {0xF8, 80, 84, 0xFF});
    return bytes;
}

// A view: one loop of `cels` cels of 8 x 6 pixels, each row run-length coded as colour and
// length nibbles, rows ended by 00. The loop header (cel count, then each cel's offset from the
// loop header) follows the view's header. Each row is two runs of different colours, neither the
// transparent 15, and its transparent end left out: laid out as a real view's rows are, so that
// agipng import writes the view back byte for byte.
Bytes view_bytes(std::size_t cels, std::uint8_t colour) {
    constexpr std::uint8_t kHeader[] = {0x01, 0x01, 0x01, 0x00, 0x00, 0x07, 0x00};
    constexpr std::size_t kCelSize = 3 + 6 * 3;
    Bytes bytes(std::begin(kHeader), std::end(kHeader));
    bytes.reserve(bytes.size() + 1 + cels * (2 + kCelSize));
    bytes.push_back(static_cast<std::uint8_t>(cels));
    for (std::size_t cel = 0; cel < cels; ++cel) {
        const std::size_t offset = 1 + 2 * cels + cel * kCelSize;
        bytes.push_back(static_cast<std::uint8_t>(offset));
        bytes.push_back(static_cast<std::uint8_t>(offset >> 8));
    }
    for (std::size_t cel = 0; cel < cels; ++cel) {
        for (std::uint8_t size_byte : {8, 6, 0x0F}) bytes.push_back(size_byte);
        for (int row = 0; row < 6; ++row) {
            bytes.push_back(static_cast<std::uint8_t>(colour << 4 | (2 + row % 3)));
            bytes.push_back(static_cast<std::uint8_t>((colour + cel + 1) % 15 << 4 | 3));
            bytes.push_back(0x00);
        }
    }
    return bytes;
}

struct Note {
    std::uint16_t duration;  // ticks
    std::uint16_t divider;   // tone voices: the SN76489 divider; noise voice: the noise mode
    std::uint8_t attenuation;
};

// A four-voice AGI v2 sound: four offsets (the first is 8), then each voice's 5-byte notes
// (duration, second tone byte, first tone byte, volume byte), each voice ended by FF FF.
Bytes sound_bytes(const std::vector<Note> (&voices)[4]) {
    Bytes notes;
    std::uint16_t offsets[4];
    for (std::uint8_t voice = 0; voice < 4; ++voice) {
        offsets[voice] = static_cast<std::uint16_t>(8 + notes.size());
        for (const Note& note : voices[voice]) {
            std::uint8_t channel = static_cast<std::uint8_t>(voice << 5);
            bool noise = voice == 3;
            notes.push_back(static_cast<std::uint8_t>(note.duration));
            notes.push_back(static_cast<std::uint8_t>(note.duration >> 8));
            notes.push_back(noise ? 0 : static_cast<std::uint8_t>(note.divider >> 4 & 0x3F));
            notes.push_back(static_cast<std::uint8_t>(0x80 | channel | (note.divider & 0x0F)));
            notes.push_back(static_cast<std::uint8_t>(0x90 | channel | note.attenuation));
        }
        notes.insert(notes.end(), {0xFF, 0xFF});
    }
    Bytes bytes;
    for (std::uint16_t offset : offsets) {
        bytes.push_back(static_cast<std::uint8_t>(offset));
        bytes.push_back(static_cast<std::uint8_t>(offset >> 8));
    }
    bytes.insert(bytes.end(), notes.begin(), notes.end());
    return bytes;
}

// C, E, G and a high C over a bass line and a short noise burst. Dividers for 3579545 Hz.
Bytes fanfare_sound() {
    return sound_bytes({
        {{10, 427, 2}, {10, 339, 2}, {10, 285, 2}, {20, 214, 0}},
        {{20, 855, 6}, {20, 570, 6}},
        {{40, 1017, 10}},
        {{5, 0x05, 4}, {15, 0x05, 15}},
    });
}

Bytes chime_sound() {
    return sound_bytes({
        {{6, 190, 3}, {6, 214, 3}, {12, 254, 3}},
        {},
        {},
        {},
    });
}

// A broken chord played `repeats` times over a held bass note: repetitive, so it compresses.
Bytes arpeggio_sound(int repeats) {
    std::vector<Note> melody;
    for (int i = 0; i < repeats; ++i) {
        melody.insert(melody.end(), {{4, 427, 4}, {4, 339, 4}, {4, 285, 4}, {4, 339, 4}});
    }
    return sound_bytes({melody, {{static_cast<std::uint16_t>(16 * repeats), 855, 8}}, {}, {}});
}

std::vector<GameResource> v2_resources() {
    return {
        // AGI v2 logics carry their messages encrypted.
        {ResourceKind::Logic, 0, 0, sample_logic(14, 20, true)},
        {ResourceKind::Logic, 1, 0, sample_logic(6, 21, true)},
        // Logic 2 is absent.
        {ResourceKind::Logic, 3, 1, sample_logic(25, 23, true)},
        {ResourceKind::Picture, 0, 0, picture_bytes(40, 30)},
        {ResourceKind::Picture, 1, 1, picture_bytes(25, 31)},
        {ResourceKind::View, 0, 0, view_bytes(2, 4)},
        {ResourceKind::View, 1, 1, view_bytes(3, 12)},
        {ResourceKind::Sound, 0, 0, fanfare_sound()},
        {ResourceKind::Sound, 1, 1, chime_sound()},
    };
}

std::vector<GameResource> v3_resources() {
    return {
        // AGI v3 logics carry their messages plain when stored compressed, else encrypted.
        {ResourceKind::Logic, 0, 0, sample_logic(40, 40, false), RecordStorage::Compressed},
        {ResourceKind::Logic, 1, 0, sample_logic(12, 41, true), RecordStorage::Plain},
        {ResourceKind::Logic, 2, 1, sample_logic(50, 42, false), RecordStorage::Compressed},
        {ResourceKind::Picture, 0, 0, picture_bytes(30, 50), RecordStorage::PictureCompressed},
        // Picture 1 is absent.
        {ResourceKind::Picture, 2, 1, picture_bytes(20, 52), RecordStorage::PictureCompressed},
        {ResourceKind::View, 0, 0, view_bytes(4, 9), RecordStorage::Compressed},
        {ResourceKind::View, 1, 1, view_bytes(1, 2), RecordStorage::Plain},
        {ResourceKind::Sound, 0, 0, fanfare_sound(), RecordStorage::Plain},
        {ResourceKind::Sound, 1, 1, arpeggio_sound(12), RecordStorage::Compressed},
    };
}

void add_below(GameFiles& files, const std::string& folder, const GameFiles& more) {
    for (const auto& [name, bytes] : more) files[folder + name] = bytes;
}

// An earlier version of logic 3 left behind at the end of VOL.1, as game files often hold:
// no directory names it, so the extractor never sees it and the lister marks it.
void append_stale_record(GameFiles& game) {
    Bytes& volume = game["VOL.1"];
    Bytes text = text_like_bytes(600, 7);
    volume.insert(volume.end(), {0x12, 0x34, 0x01, static_cast<std::uint8_t>(text.size()),
                                 static_cast<std::uint8_t>(text.size() >> 8)});
    volume.insert(volume.end(), text.begin(), text.end());
}

}  // namespace

GameFiles example_files() {
    GameFiles files;
    std::vector<GameResource> v2 = v2_resources();
    GameFiles v2_game = build_v2_game(v2);
    append_stale_record(v2_game);
    add_below(files, "v2/", v2_game);
    add_below(files, "v2/expected/", extracted_tree(v2));
    std::vector<GameResource> v3 = v3_resources();
    add_below(files, "v3/", build_v3_game("SQ", v3));
    add_below(files, "v3/expected/", extracted_tree(v3));
    return files;
}

}  // namespace testsupport
