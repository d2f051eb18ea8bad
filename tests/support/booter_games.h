#pragma once

#include <map>
#include <string>

#include "tests/support/disk_image_builder.h"

namespace testsupport {

// A small two-disk booter game, with every file that the extractor writes from both disks
// (path below the output folder -> bytes) and the messages it writes on standard error.
// Files and resources lie on every disk number (0 to 3), some of them on the second disk.
struct BooterGame {
    DiskSet set;
    std::map<std::string, Bytes> files;
    std::string messages;
};

// INITDIR layout: game files, directories of logic, picture and view (the sound directory
// cannot be located), three interpreter files; one logic entry points at no record.
BooterGame booter_v2001_game();

// Boot file table layout: all ten files, four directories (the sound directory given by a
// sector count, padded with absent entries), volumes 0 and 1; volume 2's start lies past the
// disk's end, and one logic entry names volume 3.
BooterGame booter_v1_game();

// One-disk games of each layout in which every entry is found, for the examples folder.
BooterGame booter_v2001_example();
BooterGame booter_v1_example();

// The booter examples by path relative to examples/: booter-v2001/DISK1.IMG and
// booter-v1/DISK1.IMG, each with the tree the extractor writes below expected/.
std::map<std::string, Bytes> booter_example_files();
inline constexpr const char* kBooterExampleFolders[] = {"booter-v2001", "booter-v1"};

// `size` bytes of text made from `name`, so that every sample file differs.
Bytes sample_bytes(const std::string& name, std::size_t size);

}  // namespace testsupport
