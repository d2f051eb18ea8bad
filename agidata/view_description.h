#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace agidata {

// The description of a view (shown by show.obj): a zero-terminated byte string at the LE16
// offset in bytes 3-4 of the view, 0 meaning none.
struct ViewDescription {
    std::size_t offset = 0;
    std::string text;        // its bytes, without the 00
    bool terminated = true;  // false: the text ran to the end of the view without a 00
};

struct ViewDescriptionRead {
    bool ok = false;
    std::optional<ViewDescription> description;  // nothing when the view has none
    std::string error;
};

// Reads the description. Refused as malformed: a view shorter than its 5-byte header or its
// loop offsets, a description offset inside them or at or past the view's end. Never reads outside `view`.
ViewDescriptionRead read_view_description(std::span<const std::uint8_t> view);

struct ViewWrite {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// The view with its description replaced by `text`, everything else unchanged. Where the
// description is the last thing in the view (as in every real view that has one), the new text
// takes the place of the old one, from its offset to the end. Where bytes follow it, which
// loop or cel offsets may point at, the new text goes after the view's last byte and the header
// offset is moved there; the old bytes stay. An unchanged text gives the view back as it is.
// Refused: a view without a description, a text holding 00, a view that would pass 65,535
// bytes.
ViewWrite replace_view_description(std::span<const std::uint8_t> view, const std::string& text);

}  // namespace agidata
