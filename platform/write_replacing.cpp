#include "platform/write_replacing.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/files.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Links followed before giving up, as the system does for a loop of links.
constexpr int kMaxLinks = 40;
// Temporary names tried before the creation's own error is reported.
constexpr int kTemporaryNameTries = 8;

// A suffix that differs from one call to the next. The file is created exclusively, so the
// suffix only has to make a clash unlikely, not impossible; a clock read is enough and costs
// far less than asking the system for random bytes for every file.
std::uint32_t temporary_suffix(int attempt) {
    std::uint64_t x = static_cast<std::uint64_t>(
                          std::chrono::high_resolution_clock::now().time_since_epoch().count()) +
                      static_cast<std::uint64_t>(attempt) * 0x9E3779B97F4A7C15u;
    // splitmix64's finaliser spreads the clock's low-order changes over every bit.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return static_cast<std::uint32_t>(x ^ (x >> 31));
}

}  // namespace

int write_in_place(const std::string& path, ByteParts parts) {
    errno = 0;
    std::FILE* out = open_for_writing(path);
    if (out == nullptr) return errno != 0 ? errno : EIO;
    int number = 0;
    for (std::span<const std::uint8_t> part : parts) {
        // An empty part may have no data pointer, which fwrite must not be given.
        if (part.empty()) continue;
        if (std::fwrite(part.data(), 1, part.size(), out) != part.size()) {
            number = errno != 0 ? errno : EIO;
            break;
        }
    }
    if (std::fclose(out) != 0 && number == 0) number = errno != 0 ? errno : EIO;
    return number;
}

WriteTarget write_target(const std::string& path) {
    WriteTarget target;
    // The links are followed by hand, so that the last name's status is at hand: one system
    // call for a plain file, which is what nearly every output is.
    fs::path name = path_from_utf8(path);
    fs::file_status existing;
    for (int i = 0; i <= kMaxLinks; ++i) {
        std::error_code error;
        existing = fs::symlink_status(name, error);
        if (!fs::is_symlink(existing)) break;
        if (i == kMaxLinks) {
            existing = fs::status(name, error);  // a loop: as the system would find it
            break;
        }
        fs::path link = fs::read_symlink(name, error);
        if (error) break;
        name = link.is_absolute() ? link : name.parent_path() / link;
    }
    target.name = utf8_from_path(name);
    target.exists = fs::exists(existing);
    target.in_place = target.exists && !fs::is_regular_file(existing);
    return target;
}

void copy_permissions(const std::string& like, const std::string& name) {
    std::error_code error;
    const fs::file_status status = fs::status(path_from_utf8(like), error);
    if (!error) fs::permissions(path_from_utf8(name), status.permissions(), error);
}

bool write_replacing(const std::string& path, ByteParts parts, std::error_code& error) {
    error.clear();
    const WriteTarget target = write_target(path);
    if (target.in_place) {
        if (int number = write_in_place(path, parts); number != 0) {
            error = {number, std::generic_category()};
            return false;
        }
        return true;
    }

    fs::path temporary;
    int number = EEXIST;
    for (int attempt = 0; attempt < kTemporaryNameTries && number == EEXIST; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp",
                      static_cast<unsigned>(temporary_suffix(attempt)));
        temporary = path_from_utf8(target.name);
        temporary += suffix;
        number = write_new_file(utf8_from_path(temporary), parts);
    }
    if (number != 0) {
        error = {number, std::generic_category()};
        return false;
    }
    if (target.exists) copy_permissions(target.name, utf8_from_path(temporary));
    if (!replace_file(utf8_from_path(temporary), target.name, error)) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace platform
