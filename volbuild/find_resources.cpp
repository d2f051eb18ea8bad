#include <algorithm>
#include <cstdio>
#include <optional>

#include "agidata/resource_files.h"
#include "platform/files.h"
#include "volbuild/messages.h"
#include "volbuild/run.h"

namespace volbuild {

namespace {

using agidata::ResourceKind;

// False after reporting when the file at `path` is known to be too long. It is read only when
// the game is built, which reports what cannot be read then.
bool short_enough(const std::string& path) {
    const std::optional<std::uintmax_t> size = platform::file_size(path);
    if (size && *size > kLargestResource) {
        std::fprintf(stderr, text::kResourceTooLong, path.c_str());
        return false;
    }
    return true;
}

// Adds the resources of one kind, by number. Among names that differ only in letter case the
// one that sorts first bytewise is taken, which is the upper-case name when it exists (as the
// other tools prefer the exact name).
bool find_kind(VolbuildRun& run, ResourceKind kind) {
    bool ok = true;
    std::vector<bool> taken(kLargestNumber + 1, false);
    std::vector<Resource> found;
    for (agidata::ResourceFile& file : agidata::list_resource_files(kind)) {
        if (file.number > kLargestNumber) {
            std::fprintf(stderr, text::kNumberTooHigh, file.path.c_str());
            ok = false;
            continue;
        }
        if (taken[file.number]) continue;
        taken[file.number] = true;
        if (!short_enough(file.path)) {
            ok = false;
            continue;
        }
        found.push_back(Resource{kind, file.number, std::move(file.path)});
    }
    std::sort(found.begin(), found.end(),
              [](const Resource& a, const Resource& b) { return a.number < b.number; });
    for (Resource& resource : found) run.resources.push_back(std::move(resource));
    return ok;
}

}  // namespace

bool find_resources(VolbuildRun& run) {
    bool ok = true;
    for (ResourceKind kind : agidata::kResourceKinds) {
        if (!find_kind(run, kind)) ok = false;
    }
    if (ok && run.resources.empty()) {
        std::fputs(text::kNoResources, stderr);
        return false;
    }
    return ok;
}

}  // namespace volbuild
