/*
 * Builds sample booter games in memory for two disk layouts, pairing the images with the files and
 * messages expected from them. A game starts as zeroed images; its address table goes in first,
 * then directories and the records they point at, though the order matters only where writes
 * overlap. A spot constant mostly serves twice, packed into an entry and as the target of a write,
 * so changing it moves both. Space left zero holds no record header, which is how an entry can
 * lead to nothing. The one-disk games are finally turned into a map of example paths.
 */
#include "tests/support/booter_games.h"

namespace testsupport {

namespace {

// Places a record holding a file's sample bytes and records the file as expected output.
template <typename Spot>
void place_file(BooterGame& game, const Spot& spot, const std::string& path, std::size_t size) {
    // On the disk the data follows a 5-byte header, while the expected file is the data alone: a
    // 100-byte file takes 105 bytes of the image.
    Bytes data = sample_bytes(path, size);
    put_record(game.set, spot, data);
    game.files[path] = data;
}

// Where the boot file table of an AGI v1 game puts its seventeen items, in table order.
struct BootTable {
    // `place_boot_files` passes the members on in this order, and the games fill them by position,
    // so a member that moves changes the meaning of every table below.
    BootSpot load, cpc, agi, pcgraf, jrgraf, xtgraf, agidata, aniobj, object, words;
    BootSpot logic_dir, picture_dir, view_dir, sound_dir;
    BootSpot volume0, volume1, volume2;
};

// Writes the boot file table and the ten interpreter and game files it names. Files given by a
// sector count are those sectors, with no header.
void place_boot_files(BooterGame& game, const BootTable& t) {
    put_boot_file_table(game.set, {t.load, t.cpc, t.agi, t.pcgraf, t.jrgraf, t.xtgraf, t.agidata,
                                   t.aniobj, t.object, t.words, t.logic_dir, t.picture_dir,
                                   t.view_dir, t.sound_dir, t.volume0, t.volume1, t.volume2});
    // LOAD and AGI bypass `place_file`, which would put a header in front. Their sizes have to
    // match the sector counts in the table: 1 sector is 512 bytes, 2 sectors are 1024.
    game.files["interp/LOAD"] = sample_bytes("interp/LOAD", 512);
    put_bytes(game.set, t.load, game.files["interp/LOAD"]);
    game.files["interp/AGI"] = sample_bytes("interp/AGI", 1024);
    put_bytes(game.set, t.agi, game.files["interp/AGI"]);
    place_file(game, t.cpc, "interp/CPC.COM", 100);
    place_file(game, t.pcgraf, "interp/PCGRAF.OVL", 300);
    place_file(game, t.jrgraf, "interp/JRGRAF.OVL", 200);
    place_file(game, t.xtgraf, "interp/XTGRAF.OVL", 250);
    place_file(game, t.agidata, "interp/AGIDATA.OVL", 180);
    place_file(game, t.aniobj, "lgc/ANIOBJ", 60);
    place_file(game, t.object, "lgc/OBJECT", 400);
    place_file(game, t.words, "lgc/WORDS.TOK", 700);
}

// The place `offset` bytes into the volume that starts at `base`.
DiskSpot in_volume(const BootSpot& base, std::uint32_t offset) {
    // The sum goes into the offset of track 0, sector 1, which may exceed a sector. With a base of
    // disk 2, unit 100 and offset 0x10, that is 25600 + 16 = byte 25616 of the second image.
    return byte_spot(base.disk, spot_position(base) + offset);
}

}  // namespace

// Numbered lines are added until there is enough text, then the last one is cut where `size`
// falls. Equal arguments give equal bytes, and size 0 gives none.
Bytes sample_bytes(const std::string& name, std::size_t size) {
    std::string text;
    for (unsigned line = 0; text.size() < size; ++line) {
        text += name + " line " + std::to_string(line) + "\n";
    }
    return Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
}

BooterGame booter_v2001_game() {
    BooterGame game{blank_disks(2), {}, ""};
    // Fields run disk, track, head, sector, offset. Disks 0, 1 and 3 share one image, so their
    // records must not overlap: OBJECT takes 605 bytes, sectors 3 and 4, and WORDS starts on the
    // other head.
    const DiskSpot aniobj{1, 1, 0, 1, 0}, object{1, 1, 0, 3, 0}, words{3, 1, 1, 1, 0};
    const DiskSpot logic_dir{1, 2, 0, 1, 0}, picture_dir{0, 2, 0, 2, 0}, view_dir{2, 0, 0, 1, 0};
    // This is the image's last sector, starting at byte 368128. It stays zero, and `messages`
    // expects no line about it.
    const DiskSpot sound_dir{1, 39, 1, 9, 0};  // nothing is there
    const DiskSpot pcgraf{2, 5, 1, 3, 100}, jrgraf{1, 6, 0, 4, 7}, kqdata{1, 8, 1, 2, 300};
    put_initdir(game.set, {aniobj, object, words, logic_dir, picture_dir, view_dir, sound_dir,
                           pcgraf, jrgraf, kqdata});
    place_file(game, aniobj, "lgc/ANIOBJ", 40);
    place_file(game, object, "lgc/OBJECT", 600);
    place_file(game, words, "lgc/WORDS", 300);
    place_file(game, pcgraf, "interp/PCGRAF.OVL", 700);
    place_file(game, jrgraf, "interp/JRGRAF.OVL", 1000);
    place_file(game, kqdata, "interp/KQDATA.OVL", 120);

    // RM.3 crosses a sector boundary: it starts at byte 496 of sector 5, so after the header only
    // 11 of its 90 data bytes fit there and the rest run into sector 6.
    const DiskSpot rm0{1, 10, 0, 1, 0}, rm2{2, 10, 0, 1, 0}, rm3{3, 11, 1, 5, 0x1F0};
    const DiskSpot rm4{1, 12, 0, 1, 0};  // no record there
    // An entry's position is its resource number, so the absent entry at 1 has to stay for the
    // next one to mean RM.2. Entry 4 leads to zero bytes and accounts for the message below.
    put_record(
        game.set, logic_dir,
        join({disk_entry(rm0), kAbsentEntry, disk_entry(rm2), disk_entry(rm3), disk_entry(rm4)}));
    place_file(game, rm0, "lgc/RM.0", 200);
    place_file(game, rm2, "lgc/RM.2", 150);
    place_file(game, rm3, "lgc/RM.3", 90);
    game.messages += "lgc/RM.4 not found.\n";

    // Sector 0 of head 1 is sector 9 of head 0.
    const DiskSpot pic0{2, 13, 0, 2, 0}, pic1_entry{0, 14, 1, 0, 0}, pic1_place{0, 14, 0, 9, 0};
    put_record(game.set, picture_dir, join({disk_entry(pic0), disk_entry(pic1_entry)}));
    place_file(game, pic0, "pic/PIC.0", 400);
    place_file(game, pic1_place, "pic/PIC.1", 64);

    const DiskSpot view0{1, 15, 0, 1, 0}, view1{2, 15, 1, 1, 0};
    put_record(game.set, view_dir, join({disk_entry(view0), disk_entry(view1)}));
    place_file(game, view0, "view/VIEW.0", 250);
    place_file(game, view1, "view/VIEW.1", 260);
    return game;
}

BooterGame booter_v1_game() {
    BooterGame game{blank_disks(2), {}, ""};
    // Each item is disk, unit, sector count. Unit 0xFFF is byte 1048320, while an image ends at
    // 368640, so nothing can be placed in volume 2.
    const BootTable t{{1, 8, 1},  {1, 10, 0}, {1, 12, 2}, {2, 4, 0},   {0, 20, 0},   {1, 24, 0},
                      {3, 28, 0}, {1, 32, 0}, {1, 36, 0}, {1, 40, 0},  {1, 44, 0},   {1, 46, 0},
                      {2, 8, 0},  {1, 48, 1}, {1, 64, 0}, {2, 100, 0}, {1, 0xFFF, 0}};
    place_boot_files(game, t);

    // Entry 4 leads into volume 2 and entry 5 names volume 3, which the table lacks; these are the
    // two logics in `messages`.
    put_record(game.set, t.logic_dir,
               join({volume_entry(0, 0), kAbsentEntry, volume_entry(1, 0x10),
                     volume_entry(0, 0x200), volume_entry(2, 0), volume_entry(3, 0)}));
    put_record(game.set, t.picture_dir, volume_entry(1, 0x1234));
    put_record(game.set, t.view_dir, join({kAbsentEntry, volume_entry(0, 0x400)}));
    Bytes sound_entries = volume_entry(1, 0x300);
    // A directory given by sector count has no header to tell its length, so the whole sector must
    // be filled. After the 3-byte entry, 509 bytes of FF read as absent entries.
    sound_entries.resize(512, 0xFF);
    put_bytes(game.set, t.sound_dir, sound_entries);

    // Volume and offset must repeat the directory entries above. PIC.0, at 0x1234 in volume 1,
    // lands at 25600 + 4660 = byte 30260 of the second image.
    place_file(game, in_volume(t.volume0, 0), "lgc/RM.0", 100);
    place_file(game, in_volume(t.volume1, 0x10), "lgc/RM.2", 200);
    place_file(game, in_volume(t.volume0, 0x200), "lgc/RM.3", 300);
    place_file(game, in_volume(t.volume1, 0x1234), "pic/PIC.0", 350);
    place_file(game, in_volume(t.volume0, 0x400), "view/VIEW.1", 500);
    place_file(game, in_volume(t.volume1, 0x300), "snd/SND.0", 150);
    game.messages += "lgc/RM.4 not found.\nlgc/RM.5 not found.\n";
    return game;
}

BooterGame booter_v2001_example() {
    // With a single image, no spot here may name disk 2: writing to it would fail the test.
    // `messages` stays empty because every entry gets its record.
    BooterGame game{blank_disks(1), {}, ""};
    const DiskSpot aniobj{1, 1, 0, 1, 0}, object{1, 1, 0, 3, 0}, words{3, 1, 1, 1, 0};
    const DiskSpot logic_dir{1, 2, 0, 1, 0}, picture_dir{0, 2, 0, 2, 0}, view_dir{1, 2, 1, 1, 0},
        sound_dir{3, 2, 1, 3, 0};
    const DiskSpot pcgraf{1, 3, 0, 1, 0}, jrgraf{1, 4, 0, 1, 7}, kqdata{1, 5, 1, 2, 300};
    put_initdir(game.set, {aniobj, object, words, logic_dir, picture_dir, view_dir, sound_dir,
                           pcgraf, jrgraf, kqdata});
    place_file(game, aniobj, "lgc/ANIOBJ", 40);
    place_file(game, object, "lgc/OBJECT", 300);
    place_file(game, words, "lgc/WORDS", 200);
    place_file(game, pcgraf, "interp/PCGRAF.OVL", 600);
    place_file(game, jrgraf, "interp/JRGRAF.OVL", 500);
    place_file(game, kqdata, "interp/KQDATA.OVL", 120);

    const DiskSpot rm0{1, 10, 0, 1, 0}, rm2{1, 10, 1, 4, 0x1F0}, pic0{0, 11, 0, 2, 0},
        view0{1, 12, 0, 1, 0}, snd0{3, 13, 1, 9, 100};
    put_record(game.set, logic_dir, join({disk_entry(rm0), kAbsentEntry, disk_entry(rm2)}));
    put_record(game.set, picture_dir, disk_entry(pic0));
    put_record(game.set, view_dir, disk_entry(view0));
    put_record(game.set, sound_dir, disk_entry(snd0));
    place_file(game, rm0, "lgc/RM.0", 200);
    place_file(game, rm2, "lgc/RM.2", 150);
    place_file(game, pic0, "pic/PIC.0", 300);
    place_file(game, view0, "view/VIEW.0", 250);
    place_file(game, snd0, "snd/SND.0", 80);
    return game;
}

BooterGame booter_v1_example() {
    BooterGame game{blank_disks(1), {}, ""};
    // All three volumes lie on disk 1, starting at bytes 16384, 32768 and 51200, far enough apart
    // that the records placed in one don't reach the next.
    const BootTable t{{1, 8, 1},  {1, 10, 0}, {1, 12, 2}, {1, 20, 0},  {0, 22, 0}, {1, 24, 0},
                      {3, 28, 0}, {1, 32, 0}, {1, 36, 0}, {1, 40, 0},  {1, 44, 0}, {1, 46, 0},
                      {1, 47, 0}, {1, 48, 1}, {1, 64, 0}, {1, 128, 0}, {1, 200, 0}};
    place_boot_files(game, t);

    put_record(game.set, t.logic_dir,
               join({volume_entry(0, 0), kAbsentEntry, volume_entry(1, 0x10)}));
    put_record(game.set, t.picture_dir, volume_entry(1, 0x200));
    put_record(game.set, t.view_dir, volume_entry(0, 0x400));
    // The only resource in volume 2: its record starts at 51200 + 32 = byte 51232.
    Bytes sound_entries = volume_entry(2, 0x20);
    sound_entries.resize(512, 0xFF);
    put_bytes(game.set, t.sound_dir, sound_entries);

    place_file(game, in_volume(t.volume0, 0), "lgc/RM.0", 100);
    place_file(game, in_volume(t.volume1, 0x10), "lgc/RM.2", 200);
    place_file(game, in_volume(t.volume1, 0x200), "pic/PIC.0", 350);
    place_file(game, in_volume(t.volume0, 0x400), "view/VIEW.0", 300);
    place_file(game, in_volume(t.volume2, 0x20), "snd/SND.0", 150);
    return game;
}

std::map<std::string, Bytes> booter_example_files() {
    std::map<std::string, Bytes> files;
    // The order must match `kBooterExampleFolders`, as the index pairs each game with its folder
    // name.
    const BooterGame games[] = {booter_v2001_example(), booter_v1_example()};
    for (std::size_t i = 0; i < std::size(games); ++i) {
        std::string folder = kBooterExampleFolders[i];
        // Only the first image is stored, so a game with two disks would lose its second one here.
        files[folder + "/DISK1.IMG"] = games[i].set.disks[0];
        for (const auto& [path, bytes] : games[i].files)
            files[folder + "/expected/" + path] = bytes;
    }
    return files;
}

}  // namespace testsupport
