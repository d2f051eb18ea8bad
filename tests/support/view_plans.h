#pragma once

#include <cstdint>

#include "agidata/view_write.h"

namespace testsupport {

// A view to write, made from `seed`, with what the three styles differ on and what real views
// hold: cels of 1 to 40 pixels across with rows that end in long transparent runs (over 15
// pixels), all-transparent rows, runs over 15 pixels, mirror loops (one of a loop before it, one
// of a loop after it), header bytes 01 01, 00 01 or 02 01, and a description or none.
agidata::ViewPlan generated_view_plan(std::uint32_t seed, agidata::ViewStyle style);

// The cel of `plan` that loop `loop` shows, flipped where the loop mirrors another.
agidata::ViewCel shown_cel(const agidata::ViewPlan& plan, std::size_t loop, std::size_t cel);

}  // namespace testsupport
