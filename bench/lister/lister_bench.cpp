// The whole lister run, in-process in a temporary folder, on generated games of 16 volumes
// holding N records in all and four directories of N entries each. The cost must grow linearly
// with N: each record is matched through the directory index, not entry by entry.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "agidata/directory_entry.h"
#include "lister/run.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

using testsupport::Bytes;

constexpr unsigned kVolumes = 16;

struct Place {
    unsigned volume = 0;
    std::uint32_t offset = 0;
    bool referenced = true;
};

// Writes VOL.0 to VOL.15 with `records` records dealt round the volumes, and returns where each
// record stands. One record in eight is left for no entry to locate, so the walk also searches.
std::vector<Place> write_volumes(std::size_t records) {
    std::array<Bytes, kVolumes> volumes;
    std::vector<Place> places(records);
    for (std::size_t i = 0; i < records; ++i) {
        Bytes& volume = volumes[i % kVolumes];
        const std::size_t length = 8 + i % 24;
        places[i] = {static_cast<unsigned>(i % kVolumes), static_cast<std::uint32_t>(volume.size()),
                     (i / kVolumes) % 8 != 7};
        volume.insert(volume.end(), {0x12, 0x34, 0x00, static_cast<std::uint8_t>(length), 0x00});
        // Data bytes stay below 0x12, so the search after an unreferenced record stops at the
        // next header.
        for (std::size_t b = 0; b < length; ++b)
            volume.push_back(static_cast<std::uint8_t>(b % 0x11));
    }
    for (unsigned n = 0; n < kVolumes; ++n) {
        testsupport::write_file("VOL." + std::to_string(n), volumes[n]);
    }
    return places;
}

// Writes the four directories, `entries` entries each. Entry j of kind k locates a record
// chosen by a stride that differs per kind; every ninth entry is absent.
void write_directories(const std::vector<Place>& places, std::size_t entries) {
    const char* names[] = {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"};
    for (std::size_t k = 0; k < 4; ++k) {
        Bytes directory;
        for (std::size_t j = 0; j < entries; ++j) {
            const Place& place = places[(j * 7 + k * 1013) % places.size()];
            if (j % 9 == 8 || !place.referenced) {
                directory.insert(directory.end(), {0xFF, 0xFF, 0xFF});
                continue;
            }
            agidata::DirectoryEntry entry = agidata::make_entry(place.volume, place.offset);
            directory.insert(directory.end(), entry.bytes, entry.bytes + 3);
        }
        testsupport::write_file(names[k], directory);
    }
}

void BM_ListerRun(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    testsupport::WorkDir work;
    write_directories(write_volumes(n), n);
    for (auto _ : state) {
        // Each run creates its listings afresh, as in a game's folder: replacing a file by
        // truncating it makes ext4 flush it on close, a disk cost that has nothing to do with N.
        state.PauseTiming();
        for (unsigned volume = 0; volume < kVolumes; ++volume) {
            std::filesystem::remove(lister::listing_file_name(volume));
        }
        state.ResumeTiming();
        if (lister::run_lister() != 0) {
            state.SkipWithError("the lister failed");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ListerRun)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
