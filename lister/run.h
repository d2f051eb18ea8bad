#pragma once

#include <string>
#include <vector>

#include "lister/directory_index.h"

namespace lister {

inline constexpr unsigned kVolumeCount = 16;

// Everything one run of the lister holds.
struct ListerRun {
    Directories directories;
    DirectoryIndex index;
    // Set when a listing could not be created, written or closed: the run then ends with
    // status 1 after handling every volume.
    bool listing_failed = false;
};

// The whole listing run in the current directory. Returns the exit status.
int run_lister();

// The program's run for the arguments after its name: "--help" or "--version" as the only
// argument prints the usage text or the version line to standard output, with status 0; any
// other arguments are ignored and the listing run is made.
int run_lister(const std::vector<std::string>& args);

// "VOL.n" and "VOLn.DRV" for volume `number`, formatted into 16 bytes and cut if ever longer.
std::string volume_file_name(unsigned number);
std::string listing_file_name(unsigned number);

}  // namespace lister
