#include <cstdio>

#include "agidata/resource_files.h"
#include "agidata/whole_file.h"
#include "agilogic/decompile.h"
#include "agilogic/messages.h"
#include "agilogic/run.h"
#include "platform/files.h"

namespace agilogic {

namespace {

struct NamedLogic {
    unsigned number = 0;
    std::string path;
};

// Every lgc/RM.<n> by number; of names that differ only in letter case, the first bytewise.
std::vector<NamedLogic> game_logics() {
    std::vector<bool> taken(agidata::kLargestResourceNumber + 1, false);
    std::vector<NamedLogic> logics;
    for (const agidata::ResourceFile& found :
         agidata::list_resource_files(agidata::ResourceKind::Logic)) {
        std::error_code error;
        if (found.number > agidata::kLargestResourceNumber || taken[found.number] ||
            std::filesystem::is_directory(found.path, error)) {
            continue;
        }
        taken[found.number] = true;
        logics.push_back({found.number, found.path});
    }
    return logics;
}

}  // namespace

int run_decompile(const Settings& settings, const LogicGame& game) {
    const Dialect dialect = settings.dialect.value_or(Dialect::txt);
    const std::string folder = settings.output.value_or("src");
    std::vector<NamedLogic> logics;
    bool failed = false;
    if (settings.inputs.empty()) {
        logics = game_logics();
        if (logics.empty()) {
            std::fprintf(stderr, text::kNoLogics, "lgc");
            return 1;
        }
    }
    for (const std::string& input : settings.inputs) {
        const std::optional<unsigned> number = logic_number_of(input, game);
        if (!number) {
            std::fprintf(stderr, text::kNoNumber, input.c_str());
            failed = true;
            continue;
        }
        logics.push_back({*number, input});
    }

    std::vector<OutputFile> outputs;
    std::vector<const std::string*> written_from(256, nullptr);
    for (const NamedLogic& logic : logics) {
        if (written_from[logic.number]) {
            std::fprintf(stderr, text::kSameNumber, logic.path.c_str(), std::size_t{logic.number},
                         written_from[logic.number]->c_str());
            failed = true;
            continue;
        }
        written_from[logic.number] = &logic.path;
        const agidata::LoadedFile loaded = agidata::load_whole_file(logic.path);
        if (loaded.status != agidata::LoadStatus::Ok) {
            agidata::report_error(logic.path, loaded.error);
            failed = true;
            continue;
        }
        DecompileResult result = decompile_logic(loaded.bytes, dialect, game);
        if (!result.ok) {
            std::fprintf(stderr, text::kCannotDecompile, logic.path.c_str(), result.error_offset,
                         result.error.c_str());
            failed = true;
            continue;
        }
        const std::string name =
            "logic." + std::to_string(logic.number) + (dialect == Dialect::lgc ? ".lgc" : ".txt");
        outputs.push_back({platform::utf8_from_path(platform::path_from_utf8(folder) / name),
                           std::vector<std::uint8_t>(result.source.begin(), result.source.end())});
    }
    if (!outputs.empty()) {
        platform::make_folder(folder);
        if (!write_outputs(outputs)) return 1;
    }
    std::fprintf(stderr, text::kDecompiled, outputs.size(), folder.c_str());
    return failed ? 1 : 0;
}

}  // namespace agilogic
