// Reads arbitrary bytes as a view and replaces its description with a text taken from the
// input's first bytes: the new view must read back with that text and keep every byte before
// the old description.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "agidata/view_description.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t text_length = std::min<std::size_t>(data[0], size - 1);
    std::string text(reinterpret_cast<const char*>(data + 1), text_length);
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    const std::span<const std::uint8_t> view(data + 1 + text_length, size - 1 - text_length);

    const agidata::ViewDescriptionRead read = agidata::read_view_description(view);
    if (!read.ok || !read.description) return 0;
    const agidata::ViewWrite write = agidata::replace_view_description(view, text);
    if (!write.ok) return 0;
    const agidata::ViewDescriptionRead back = agidata::read_view_description(write.bytes);
    if (!back.ok || !back.description || back.description->text != text) __builtin_trap();
    const std::size_t kept = std::min(read.description->offset, write.bytes.size());
    if (!std::equal(view.begin() + 5, view.begin() + kept, write.bytes.begin() + 5)) {
        __builtin_trap();
    }
    return 0;
}
