#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace agidata {

inline constexpr int kPictureWidth = 160;
inline constexpr int kPictureHeight = 168;
inline constexpr std::size_t kPicturePixels = kPictureWidth * kPictureHeight;

// What a picture draws, one byte per pixel, row after row: pixel (x, y) is byte y * 160 + x.
// The visual screen holds EGA colour indexes, the priority screen priority values. Colour
// bytes are kept whole: a picture may set values above 15.
struct PictureScreens {
    std::array<std::uint8_t, kPicturePixels> visual;
    std::array<std::uint8_t, kPicturePixels> priority;
};

namespace picture {
struct EncodeSpace;
}

// Scratch space of the fill, kept between pictures so that drawing many of them allocates once,
// and of the encoder (picture_encode.h), made at its first picture.
struct PictureWorkspace {
    std::vector<std::uint32_t> fill_seeds;
    std::shared_ptr<picture::EncodeSpace> encode_space;
};

// Clears both screens (visual 15, priority 4) and plays the picture's commands on them, up to
// the first FF or the end of `commands`. Every byte sequence draws something: unknown bytes are
// skipped, coordinates off the screen are clamped or dropped. Never reads past
// `commands.size()` and never writes outside the two screens; the work is bounded by a
// constant times the length of `commands` plus a constant per fill.
void draw_picture(std::span<const std::uint8_t> commands, PictureScreens& screens,
                  PictureWorkspace& workspace);

// The drawing state: which screens are drawn on and in which colour, and the pen.
struct PictureState {
    bool visual_on = false;
    std::uint8_t visual_colour = 15;
    bool priority_on = false;
    std::uint8_t priority_colour = 4;
    // Bits 0-2 size, 0x10 rectangle (else circle), 0x20 splatter.
    std::uint8_t pen = 0;
};

// When a picture's commands have been played: the state that later commands would carry on
// from, and where the commands end: the offset of the first FF, or `commands.size()` without
// one. `operand_missing`: the data ended right after F0, F2 or F9, whose operand is missing, so
// that a byte added after it would be taken as that operand.
struct PictureEnd {
    PictureState state;
    std::size_t end = 0;
    bool operand_missing = false;
};

// draw_picture, also giving the state at the end.
PictureEnd draw_picture_to_end(std::span<const std::uint8_t> commands, PictureScreens& screens,
                               PictureWorkspace& workspace);

}  // namespace agidata
