#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "agidata/resource_files.h"
#include "agidata/resource_kind.h"

namespace volbuild {

inline constexpr std::uint64_t kDefaultVolumeSize = 1048576;
inline constexpr std::size_t kLargestResource = 65535;
inline constexpr unsigned kLargestNumber = agidata::kLargestResourceNumber;
inline constexpr unsigned kMaxVolumes = 16;
// A directory entry holds 20 bits of offset: no record may start beyond this.
inline constexpr std::uint64_t kLargestRecordStart = 0xFFFFF;
// The extractor formats volume names into 15 characters and cuts longer ones.
inline constexpr std::size_t kLongestVolumeName = 15;

struct Settings {
    bool v3 = false;
    std::string prefix;  // AGI v3 only: PREFIXDIR and PREFIXVOL.n
    bool overwrite = false;
    bool compress = true;  // AGI v3 only
    std::uint64_t volume_size = kDefaultVolumeSize;
};

// One input file: lgc/RM.n, pic/PIC.n, view/VIEW.n or snd/SND.n. Its bytes are read while the
// game is built, one file at a time into one buffer.
struct Resource {
    agidata::ResourceKind kind = agidata::ResourceKind::Logic;
    unsigned number = 0;
    std::string path;  // as found, for reading and messages
};

// A file the run writes, by the name it gets once in place.
struct OutputFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Everything one run holds: the resources in storage order (kind, then number) and, once the
// game is built, every file to write.
struct VolbuildRun {
    Settings settings;
    std::vector<Resource> resources;
    std::vector<OutputFile> outputs;
    unsigned volume_count = 0;
};

// The whole run in the current directory, for the arguments after the program name. Returns
// the exit status. "--help" or "--version" as the only argument prints the usage text or the
// version line to standard output instead, with status 0.
int run_volbuild(const std::vector<std::string>& args);

// Reads the command line into `settings`. Returns false after writing a message when the run
// must end (exit status 1).
bool parse_options(const std::vector<std::string>& args, Settings& settings);

// Finds the resource files below the current directory and puts them in `run.resources`, in
// storage order. Returns false after reporting every file whose name or length is in error.
bool find_resources(VolbuildRun& run);

// Reads the resources and lays them out into directory and volume files (`run.outputs`,
// directories first, names relative to the current directory as written). Returns false after
// reporting when the game cannot be built; every file that cannot be read is named.
bool build_game(VolbuildRun& run);

// The name of volume file `number`: VOL.n, or PREFIXVOL.n for AGI v3.
std::string volume_name(const Settings& settings, unsigned number);

// Writes `run.outputs` under temporary names and renames them into place only when all were
// written. Returns false after reporting when anything was refused or failed; the files in place
// are then as they were.
bool write_outputs(VolbuildRun& run);

}  // namespace volbuild
