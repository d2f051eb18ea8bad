/*
 * Finds an extracted game's resource files: a table gives each kind's folder and stem, names are
 * parsed against the stem, and the folder listing keeps those that parse.
 */
#include "agidata/resource_files.h"

#include <algorithm>

#include "agidata/path_case.h"
#include "platform/files.h"

namespace agidata {

namespace {

// Where Gravick writes each kind, in ResourceKind order.
struct KindFiles {
    const char* folder;
    const char* stem;  // upper case, followed by the number
};
constexpr KindFiles kKindFiles[kResourceKindCount] = {
    {"lgc", "RM."}, {"pic", "PIC."}, {"view", "VIEW."}, {"snd", "SND."}};

// Only `name` is folded to upper case, so a lower-case letter in `stem` would never match.
bool starts_with_ignoring_case(const std::string& name, const std::string& stem) {
    if (name.size() < stem.size()) return false;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != stem[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<unsigned> resource_number(const std::string& name, ResourceKind kind) {
    const std::string stem = kKindFiles[index_of(kind)].stem;
    // A bare stem such as "RM." must stop here, or the loop below would return 0 for it.
    if (!starts_with_ignoring_case(name, stem) || name.size() == stem.size()) return std::nullopt;
    const std::string digits = name.substr(stem.size());
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    unsigned number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        // Capping at every digit prevents overflow however long the name: 9, 99, then 999 becomes
        // 256 and stays there, while later characters are still checked.
        number = std::min(number * 10 + static_cast<unsigned>(c - '0'), kLargestResourceNumber + 1);
    }
    return number;
}

std::vector<ResourceFile> list_resource_files(ResourceKind kind) {
    const std::string folder = resolve_path_case(kKindFiles[index_of(kind)].folder);
    std::vector<ResourceFile> files;
    for (const std::string& name : platform::folder_entries(folder)) {
        if (std::optional<unsigned> number = resource_number(name, kind)) {
            // Entries numbered 256 and names differing only in case are all kept, in the order the
            // folder listing gives.
            files.push_back({*number, folder + "/" + name});
        }
    }
    return files;
}

}  // namespace agidata
