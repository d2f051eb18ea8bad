// The extractor's seams: volume files handed from memory and outputs taken into memory give the
// same resources as the program's run over files, and write no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "extractor/run.h"
#include "tests/support/files.h"
#include "tests/support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;

using Tree = std::map<std::string, Bytes>;

// Takes every output of `run` into `outputs`.
void collect_outputs(extractor::ExtractorRun& run, Tree& outputs) {
    // The sink holds a reference to `outputs`, so the map has to outlive every write made through
    // `run`. Returning true tells the run that the output was stored.
    run.output.write = [&outputs](const std::string& path, std::span<const std::uint8_t> bytes) {
        // The span is only a view, so its bytes are copied. An empty resource still gets its key
        // and so counts in the comparison with the expected tree.
        outputs[path].assign(bytes.begin(), bytes.end());
        return true;
    };
}

// Looks up every directory entry and writes what is found through the run's sink.
void find_every_resource(extractor::ExtractorRun& run) {
    for (agidata::ResourceKind kind : agidata::kResourceKinds) {
        // The count comes from the directory's size in bytes, so a kind that no input supplied has
        // no entries and is passed over.
        std::size_t entries = agidata::entry_count(run.directories[agidata::index_of(kind)].size());
        for (std::size_t n = 0; n < entries; ++n) {
            if (auto resource = extractor::find_resource(run, kind, n)) {
                extractor::write_output(run, extractor::output_name(kind, static_cast<unsigned>(n)),
                                        *resource);
            }
        }
    }
}

TEST(RunIo, VolumesFromMemoryGiveTheSampleGamesTrees) {
    testsupport::WorkDir work;  // an empty current folder, which must stay empty
    for (const auto& [game, dir_files] : std::map<std::string, std::vector<std::string>>{
             {"v2", {"LOGDIR", "PICDIR", "VIEWDIR", "SNDDIR"}}, {"v3", {"SQDIR"}}}) {
        SCOPED_TRACE(game);
        const fs::path folder = fs::path(EXAMPLES_DIR) / game;
        extractor::ExtractorRun run;
        for (const std::string& name : dir_files) {
            run.images[run.image_count].bytes = testsupport::read_file(folder / name);
            // classify_input is given no index: it works on the image at image_count, so the bytes
            // are stored first and the count is raised only afterwards.
            ASSERT_TRUE(extractor::classify_input(run, name));
            ++run.image_count;
        }
        Tree volumes;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            // Matches prefixed names as well as plain ones, so SQVOL.0 is taken like VOL.0, under
            // its bare file name.
            if (name.find("VOL.") != std::string::npos)
                volumes[name] = testsupport::read_file(entry);
        }
        run.volumes.memory =
            [&volumes](const std::string& name) -> std::optional<std::span<const std::uint8_t>> {
            auto found = volumes.find(name);
            if (found == volumes.end()) return std::nullopt;
            // Nothing is copied here: the span points into `volumes`, which has to stay unchanged
            // until the last lookup is done.
            return std::span<const std::uint8_t>(found->second);
        };
        Tree outputs;
        collect_outputs(run, outputs);
        find_every_resource(run);
        // Comparing whole maps catches a missing, an extra and a differing output alike.
        EXPECT_EQ(outputs, testsupport::read_tree(folder / "expected"));
        EXPECT_FALSE(run.output_failed);
    }
    EXPECT_TRUE(fs::is_empty(work.path));
}

TEST(RunIo, BooterImagesGiveTheirTreesToTheSink) {
    testsupport::WorkDir work;
    for (const char* game : {"booter-v1", "booter-v2001"}) {
        SCOPED_TRACE(game);
        const fs::path folder = fs::path(EXAMPLES_DIR) / game;
        extractor::ExtractorRun run;
        run.images[0].bytes = testsupport::read_file(folder / "DISK1.IMG");
        ASSERT_TRUE(extractor::classify_input(run, "DISK1.IMG"));
        run.image_count = 1;
        Tree outputs;
        collect_outputs(run, outputs);
        // Has to follow classify_input and precede the lookups. No volume files are handed over,
        // as the resources come from the disk image.
        ASSERT_TRUE(extractor::prepare_booter(run));
        find_every_resource(run);
        EXPECT_EQ(outputs, testsupport::read_tree(folder / "expected"));
    }
    EXPECT_TRUE(fs::is_empty(work.path));
}

}  // namespace
