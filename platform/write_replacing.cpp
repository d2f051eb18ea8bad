#include "platform/write_replacing.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/files.h"

namespace platform {

namespace {

// Temporary names tried before the creation's own error is reported.
constexpr int kTemporaryNameTries = 8;

std::error_code last_error(int fallback) {
    return {errno != 0 ? errno : fallback, std::generic_category()};
}

}  // namespace

bool write_replacing(const std::string& path, std::span<const std::uint8_t> bytes,
                     std::error_code& error) {
    std::random_device seed;
    std::mt19937_64 random(static_cast<std::uint64_t>(seed()) << 32 | seed());
    std::string temporary;
    std::FILE* out = nullptr;
    errno = EEXIST;
    for (int i = 0; i < kTemporaryNameTries && out == nullptr; ++i) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08llx.tmp",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
        temporary = path + suffix;
        if (name_exists(temporary)) continue;
        errno = 0;
        out = std::fopen(temporary.c_str(), "wb");
        if (out == nullptr) {
            error = last_error(EIO);
            return false;
        }
    }
    if (out == nullptr) {
        error = last_error(EEXIST);
        return false;
    }
    errno = 0;
    bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (!written) error = last_error(EIO);
    errno = 0;
    if (std::fclose(out) != 0 && written) {
        written = false;
        error = last_error(EIO);
    }
    std::error_code ignored;
    if (!written) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    if (!replace_file(temporary, path, error)) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace platform
