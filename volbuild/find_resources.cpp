#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "agidata/path_case.h"
#include "agidata/whole_file.h"
#include "volbuild/messages.h"
#include "volbuild/run.h"

namespace volbuild {

namespace {

namespace fs = std::filesystem;
using agidata::ResourceKind;

// Where the extractor writes each kind, in ResourceKind order.
struct KindFiles {
    const char* folder;
    const char* stem;  // upper case, followed by the number
};
constexpr KindFiles kKindFiles[agidata::kResourceKindCount] = {
    {"lgc", "RM."}, {"pic", "PIC."}, {"view", "VIEW."}, {"snd", "SND."}};

bool starts_with_ignoring_case(const std::string& name, const std::string& stem) {
    if (name.size() < stem.size()) return false;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != stem[i]) return false;
    }
    return true;
}

// The number written after `stem` in `name`: decimal digits without leading zeros. Nothing when
// `name` is no resource file name; a number above 255 is given as 256.
std::optional<unsigned> resource_number(const std::string& name, const std::string& stem) {
    if (!starts_with_ignoring_case(name, stem) || name.size() == stem.size()) return std::nullopt;
    std::string digits = name.substr(stem.size());
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    unsigned number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = std::min(number * 10 + static_cast<unsigned>(c - '0'), kLargestNumber + 1);
    }
    return number;
}

// Loads one resource file into `resource`. Returns false after reporting when it is too long or
// cannot be read; a longer file is not loaded at all.
bool load_resource(const std::string& path, Resource& resource) {
    std::error_code error;
    std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > kLargestResource) {
        std::fprintf(stderr, text::kResourceTooLong, path.c_str());
        return false;
    }
    agidata::LoadedFile loaded = agidata::load_whole_file(path);
    if (loaded.status == agidata::LoadStatus::NoMemory) loaded.error = ENOMEM;
    if (loaded.status != agidata::LoadStatus::Ok) {
        agidata::report_error(path, loaded.error);
        return false;
    }
    if (loaded.bytes.size() > kLargestResource) {
        std::fprintf(stderr, text::kResourceTooLong, path.c_str());
        return false;
    }
    resource.path = path;
    resource.bytes = std::move(loaded.bytes);
    return true;
}

// Adds the resources of one kind, by number. Among names that differ only in letter case the
// one that sorts first bytewise is taken, which is the upper-case name when it exists (as the
// other tools prefer the exact name).
bool find_kind(VolbuildRun& run, ResourceKind kind) {
    const KindFiles& files = kKindFiles[agidata::index_of(kind)];
    std::string folder = agidata::resolve_path_case(files.folder);
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());

    bool ok = true;
    std::vector<bool> taken(kLargestNumber + 1, false);
    std::vector<Resource> found;
    for (const std::string& name : names) {
        std::optional<unsigned> number = resource_number(name, files.stem);
        if (!number) continue;
        std::string path = folder + "/" + name;
        if (*number > kLargestNumber) {
            std::fprintf(stderr, text::kNumberTooHigh, path.c_str());
            ok = false;
            continue;
        }
        if (taken[*number]) continue;
        taken[*number] = true;
        Resource resource;
        resource.kind = kind;
        resource.number = *number;
        if (!load_resource(path, resource)) {
            ok = false;
            continue;
        }
        found.push_back(std::move(resource));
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
