#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace converter {

// A slot holds at most this many UTF-16 code units.
inline constexpr std::size_t kGd3SlotUnits = 100;
// One read of a GD3.inf line takes at most this many code units, its LF included.
inline constexpr std::size_t kGd3LineUnits = 99;
inline constexpr std::size_t kGd3SlotCount = 11;

// The eleven GD3 texts, in the GD3 standard's field order.
using Gd3Fields = std::array<std::u16string, kGd3SlotCount>;

// What build_gd3_tag hands the run: whether a tag is written, and its bytes.
struct Gd3Tag {
    bool tag_present = false;
    std::vector<std::uint8_t> bytes;
};

// Reads GD3.inf (when it opens) and takes the title's code units; a tag is present exactly when
// both are there. With a title but no GD3.inf, writes the "GD3.INF not found" message.
Gd3Tag build_gd3_tag(const std::optional<std::u16string>& title);

// GD3.inf's bytes as UTF-16LE code units: a byte-order mark FF FE at the
// start is skipped, an odd last byte is ignored, each CR LF pair becomes one LF; unpaired
// surrogates are kept.
std::u16string gd3_units(std::span<const std::uint8_t> bytes);

// Fills slots 2 to 10 from the units, line by line (at most 99 units a
// read, the LF taken in, CR and LF then removed; a zero unit ends a slot's text); slots 0 and 1
// are left empty.
Gd3Fields gd3_fields_from_units(const std::u16string& units);

// The title as UTF-16: valid UTF-8 is decoded (surrogate pairs above
// U+FFFF), every other byte becomes the code unit of the same value; at most 100 units, never
// splitting a surrogate pair.
std::u16string title_units(const std::string& title);

// The first 100 units of a title given as UTF-16, one less when the 100th begins a surrogate
// pair; unpaired surrogates are kept.
std::u16string limit_title_units(const std::u16string& units);

// The tag's bytes: "Gd3 ", version 0x100, data length, then each slot's units and a zero unit.
std::vector<std::uint8_t> lay_out_gd3_tag(const Gd3Fields& fields);

// The name under which GD3.inf is opened in the current folder: the exact
// name when a file of that name opens, else the bytewise first case-insensitive match, else none.
std::optional<std::string> find_gd3_file();

}  // namespace converter
