#include <cstdio>
#include <filesystem>
#include <system_error>

#include "agitext/messages.h"
#include "agitext/run.h"
#include "platform/files.h"

namespace agitext {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporarySuffix = ".agitext-new";

void remove_temporaries(const std::vector<GameFile>& outputs, std::size_t from, std::size_t to) {
    std::error_code error;
    for (std::size_t i = from; i < to; ++i) fs::remove(outputs[i].path + kTemporarySuffix, error);
}

}  // namespace

bool write_outputs(const AgitextRun& run) {
    const std::vector<GameFile>& outputs = run.outputs;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::string temporary = outputs[i].path + kTemporarySuffix;
        // A leftover of an earlier run is removed rather than written through, should it be a
        // link.
        std::error_code error;
        fs::remove(temporary, error);
        if (!platform::overwrite_file(temporary, outputs[i].bytes)) {
            remove_temporaries(outputs, 0, i + 1);
            std::fputs(text::kNothingWritten, stderr);
            return false;
        }
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::string& name = outputs[i].path;
        std::error_code error;
        if (!platform::replace_file(name + kTemporarySuffix, name, error)) {
            std::fprintf(stderr, text::kCannotRead, name.c_str(), error.message().c_str());
            remove_temporaries(outputs, i, outputs.size());
            std::fputs(i > 0 ? text::kPartlyReplaced : text::kNothingWritten, stderr);
            return false;
        }
    }
    return true;
}

}  // namespace agitext
