/*
 * Locates the text that a view's header points at, and swaps it for another in a copy of the
 * view's bytes. Reading checks the fixed header, then the loop offset table, then the text offset,
 * so each step indexes bytes already known to exist. Replacing starts with the same read and
 * passes on its refusals, then uses the offset and length it found to decide where the new text
 * goes.
 */
#include "agidata/view_description.h"

#include <algorithm>

#include "agidata/bytes.h"

namespace agidata {

namespace {

constexpr std::size_t kHeaderSize = 5;
constexpr std::size_t kLoopCountField = 2;
constexpr std::size_t kDescriptionField = 3;
constexpr std::size_t kLargestView = 65535;

}  // namespace

ViewDescriptionRead read_view_description(std::span<const std::uint8_t> view) {
    ViewDescriptionRead read;
    if (view.size() < kHeaderSize) {
        read.error = "shorter than its 5-byte header";
        return read;
    }
    // With 3 loops the table ends at 5 + 2 * 3 = 11, so 11 is the lowest offset accepted for a
    // text.
    const std::size_t table_end = kHeaderSize + 2 * std::size_t{view[kLoopCountField]};
    if (view.size() < table_end) {
        read.error = "shorter than its loop offsets";
        return read;
    }
    const std::size_t offset = u16le(view.data() + kDescriptionField);
    if (offset == 0) {
        read.ok = true;
        return read;
    }
    if (offset >= view.size()) {
        read.error = "description offset past the view's end";
        return read;
    }
    // A description over the header or the loop offsets could not be replaced without them.
    if (offset < table_end) {
        read.error = "description offset inside the view's header";
        return read;
    }
    ViewDescription description;
    description.offset = offset;
    const auto end = std::find(view.begin() + offset, view.end(), 0);
    description.text.assign(view.begin() + offset, end);
    description.terminated = end != view.end();
    read.description = std::move(description);
    read.ok = true;
    return read;
}

ViewWrite replace_view_description(std::span<const std::uint8_t> view, const std::string& text) {
    ViewWrite write;
    const ViewDescriptionRead read = read_view_description(view);
    if (!read.ok || !read.description) {
        write.error = read.ok ? "the view has no description" : read.error;
        return write;
    }
    if (text.find('\0') != std::string::npos) {
        write.error = "the description holds a 00 byte";
        return write;
    }
    const ViewDescription& old = *read.description;
    write.bytes.assign(view.begin(), view.end());
    // Returning here keeps an unterminated text unterminated; the path below appends a 00.
    if (text == old.text) {
        write.ok = true;
        return write;
    }
    // A 9-byte text at 40 with its 00 ends at 50. A 50-byte view is cut back to 40 and refilled; a
    // 60-byte view gets the new text at 60.
    const std::size_t old_end = old.offset + old.text.size() + (old.terminated ? 1 : 0);
    std::size_t offset = old.offset;
    if (old_end == view.size()) {
        write.bytes.resize(old.offset);
    } else {
        offset = view.size();
    }
    write.bytes.insert(write.bytes.end(), text.begin(), text.end());
    write.bytes.push_back(0);
    if (write.bytes.size() > kLargestView || offset > 0xFFFF) {
        write.error = "the view would pass 65535 bytes";
        write.bytes.clear();
        return write;
    }
    put_u16le(write.bytes.data() + kDescriptionField, offset);
    write.ok = true;
    return write;
}

}  // namespace agidata
