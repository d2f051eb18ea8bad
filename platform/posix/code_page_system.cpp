#include "platform/code_page_system.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace platform {

bool system_code_page_characters(unsigned number, std::array<char32_t, 256>& characters) {
    // UTF-32 in the machine's own byte order, so that each result is one char32_t as it stands.
    const std::string from = "CP" + std::to_string(number);
    iconv_t converter = iconv_open("UTF-32LE", from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    bool single_byte = true;
    for (unsigned b = 0; b < 256 && single_byte; ++b) {
        char in_byte = static_cast<char>(b);
        unsigned char out[8] = {};
        char* in = &in_byte;
        std::size_t in_left = 1;
        char* out_at = reinterpret_cast<char*>(out);
        std::size_t out_left = sizeof out;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        const std::size_t done = iconv(converter, &in, &in_left, &out_at, &out_left);
        const std::size_t produced = sizeof out - out_left;
        if (done == static_cast<std::size_t>(-1) && errno == EILSEQ) {
            characters[b] = b;  // undefined in the page
        } else if (done == static_cast<std::size_t>(-1) || produced != 4) {
            single_byte = false;  // a lead byte waiting for more, or several characters
        } else {
            characters[b] = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                                  (static_cast<std::uint32_t>(out[3]) << 24));
        }
    }
    iconv_close(converter);
    return single_byte;
}

}  // namespace platform
