// Reads arbitrary bytes as a view.txt. What is read, written out again and read back, must give
// the same text once more: nothing read is lost or changed by writing it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "agipng/view_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const agipng::ViewTextRead read =
        agipng::read_view_text(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.error.empty()) {
        if (read.line == 0) __builtin_trap();
        return 0;
    }
    const std::string text = agipng::write_view_text(read.view, "VIEW.0", true);
    const agipng::ViewTextRead again = agipng::read_view_text(text);
    if (!again.error.empty() || agipng::write_view_text(again.view, "VIEW.0", true) != text) {
        __builtin_trap();
    }
    return 0;
}
