/*
 * Makes the volume and listing file names by passing a number through one shared printf-style
 * helper.
 */
#include <cstdio>

#include "lister/messages.h"
#include "lister/run.h"

namespace lister {

namespace {

constexpr std::size_t kNameBufferSize = 16;

std::string format_name(const char* format, unsigned number) {
    char buffer[kNameBufferSize];
    // The cast matches the formats' %d, which takes an int; snprintf ends even a cut name with a
    // null.
    std::snprintf(buffer, sizeof buffer, format, static_cast<int>(number));
    return buffer;
}

}  // namespace

std::string volume_file_name(unsigned number) {
    return format_name(text::kVolumeNameFormat, number);
}

std::string listing_file_name(unsigned number) {
    return format_name(text::kListingNameFormat, number);
}

}  // namespace lister
