#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "volbuild/messages.h"
#include "volbuild/run.h"

namespace volbuild {

namespace {

std::string upper_ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The extractor takes a file as a combined directory when its upper-cased name, cut at its
// first "DIR", is none of LOG, PIC, VIEW and SND; the cut part becomes the volumes' prefix. A
// prefix must survive that, or the game written could not be read back.
bool prefix_reads_back(const std::string& prefix) {
    std::string upper = upper_ascii(prefix);
    if ((upper + "DIR").find("DIR") != upper.size()) return false;
    for (const char* separate : {"LOG", "PIC", "VIEW", "SND"}) {
        if (upper == separate) return false;
    }
    return true;
}

// A volume size in bytes, decimal, 0x hexadecimal or leading-0 octal; nothing when the text is
// not wholly such a number from 1 to 4294967295.
bool parse_volume_size(const std::string& text, std::uint64_t& size) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || value == 0 || value > 0xFFFFFFFFull) return false;
    size = value;
    return true;
}

bool usage() {
    std::fputs(text::kUsage, stderr);
    return false;
}

}  // namespace

bool parse_options(const std::vector<std::string>& args, Settings& settings) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--overwrite") {
            settings.overwrite = true;
        } else if (arg == "--nocompress") {
            settings.compress = false;
        } else if (arg == "--v3" || arg == "--volume-size") {
            if (i + 1 == args.size()) {
                std::fprintf(stderr, text::kMissingArgument, arg.c_str());
                return usage();
            }
            const std::string& value = args[++i];
            if (arg == "--v3") {
                if (!prefix_reads_back(value)) {
                    std::fprintf(stderr, text::kBadPrefix, value.c_str(), value.c_str());
                    return false;
                }
                settings.v3 = true;
                settings.prefix = value;
            } else if (!parse_volume_size(value, settings.volume_size)) {
                std::fprintf(stderr, text::kBadVolumeSize, value.c_str());
                return false;
            }
        } else {
            std::fprintf(stderr, text::kUnknownOption, arg.c_str());
            return usage();
        }
    }
    return true;
}

}  // namespace volbuild
