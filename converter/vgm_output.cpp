#include "converter/vgm_output.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/files.h"

namespace converter {

namespace {

namespace fs = std::filesystem;

// Links followed before giving up, as the system does for a loop of links.
constexpr int kMaxLinks = 40;
// Temporary names tried before the creation's own error is reported.
constexpr int kTemporaryNameTries = 8;

// The name that `path` leads to through any symbolic links: the file that is to be replaced.
// A link to nothing leads to the name it holds, which is then created.
fs::path final_name(fs::path path) {
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
        fs::path target = fs::read_symlink(path, error);
        if (error) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Writes every part to `out` and closes it. Returns false with errno set when any of it failed.
bool write_and_close(std::FILE* out, std::initializer_list<std::span<const std::uint8_t>> parts) {
    errno = 0;
    bool written = true;
    for (std::span<const std::uint8_t> part : parts) {
        if (!written) break;
        // An empty part (no tag) may have no data pointer, which fwrite must not be given.
        if (part.empty()) continue;
        written = std::fwrite(part.data(), 1, part.size(), out) == part.size();
    }
    int write_errno = errno;
    if (std::fclose(out) != 0 && written) {
        written = false;
        write_errno = errno;
    }
    errno = written ? 0 : (write_errno != 0 ? write_errno : EIO);
    return written;
}

int report(const std::string& path, int error_number) {
    errno = error_number;
    std::perror(path.c_str());
    return 1;
}

// Writes straight into what stands at `path`: a device, a FIFO, or a folder (which fails).
int write_in_place(const std::string& path,
                   std::initializer_list<std::span<const std::uint8_t>> parts) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return report(path, errno);
    if (!write_and_close(out, parts)) return report(path, errno);
    return 0;
}

// A new empty file beside `target`, opened for writing, with its name in `temporary`; nothing
// (errno set) when none could be created.
std::FILE* create_temporary(const fs::path& target, fs::path& temporary) {
    std::random_device seed;
    std::mt19937_64 random(static_cast<std::uint64_t>(seed()) << 32 | seed());
    for (int i = 0; i < kTemporaryNameTries; ++i) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08llx.tmp",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
        temporary = target;
        temporary += suffix;
        if (platform::name_exists(temporary)) continue;
        return std::fopen(temporary.string().c_str(), "wb");
    }
    errno = EEXIST;
    return nullptr;
}

}  // namespace

int write_vgm_file(const std::string& path,
                   std::initializer_list<std::span<const std::uint8_t>> parts) {
    const fs::path target = final_name(path);
    std::error_code error;
    const fs::file_status existing = fs::status(target, error);
    if (fs::exists(existing) && !fs::is_regular_file(existing)) return write_in_place(path, parts);

    fs::path temporary;
    std::FILE* out = create_temporary(target, temporary);
    if (out == nullptr) return report(path, errno);
    bool written = write_and_close(out, parts);
    const int write_errno = errno;
    if (!written) {
        fs::remove(temporary, error);
        return report(path, write_errno);
    }
    if (fs::exists(existing)) {
        // The replaced file's permissions carry over to the new one.
        fs::permissions(temporary, existing.permissions(), error);
    }
    if (!platform::replace_file(temporary.string(), target.string(), error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.message().c_str());
        fs::remove(temporary, error);
        return 1;
    }
    return 0;
}

}  // namespace converter
