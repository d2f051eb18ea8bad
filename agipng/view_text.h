#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agidata/view_sheet.h"
#include "agidata/view_write.h"

// view.txt: what a folder of cel images needs beside the images to be written back as a view.
// A person reads and edits it; agipng --cels writes it and agipng import reads it:
//
//   scale: 2x1
//   header: 01 01
//   style: canonical
//   description: "A small brass key."
//   loop 0: transparent 3 3 3
//   loop 1: mirror of loop 0
//
// Lines beginning with # are comments; blank lines are skipped. Every line is optional: the
// loops and cels are the images present, a line only adds to them.
namespace agipng {

struct LoopText {
    int mirror_of = -1;                     // "mirror of loop S"
    std::vector<std::uint8_t> transparent;  // "transparent t0 t1 ...": each cel's colour
};

struct ViewText {
    agidata::PixelScale scale{2, 1};
    std::optional<std::array<std::uint8_t, 2>> header;
    std::optional<agidata::ViewStyle> style;
    std::optional<std::string> description;      // UTF-8
    std::vector<std::optional<LoopText>> loops;  // by loop number; nothing where no line
};

// The file's text for `view`, written from `name` (the view file's name), saying in a comment
// when the view's bytes follow none of the styles.
std::string write_view_text(const ViewText& view, const std::string& name, bool reproduced);

struct ViewTextRead {
    ViewText view;
    std::size_t line = 0;  // where the error is, from 1
    std::string error;     // empty when the text was read
};

// Reads view.txt. Accepts a UTF-8 byte order mark and CR LF line ends.
ViewTextRead read_view_text(std::string_view text);

}  // namespace agipng

namespace agipng {

// "loop-L-cel-C.png", the name of a cel's image.
std::string cel_file_name(std::size_t loop, std::size_t cel);

// What a name in a cel folder is: a cel's image (loop and cel), another file, or a name that
// looks like a cel's (loop-...png, in any letter case) but is not one.
struct CelFileName {
    enum class Kind { cel, other, malformed } kind = Kind::other;
    int loop = 0;
    int cel = 0;
};
CelFileName parse_cel_file_name(const std::string& name);

}  // namespace agipng
