#pragma once
// A stretched quad that reads one colour only (the settings panel's middle, a card's inside):
// every sample, nearest or filtered, of texels all alike at full alpha is that colour, so the
// compositor fills the quad's pixels with it rather than filtering texels for each.

#include <cstdint>

#include "platform/sdl/draw_list_quads.h"

namespace platform::sdl {

struct Picture;

// Whether every texel that a quad mapping the texels [s0, s1) × [t0, t1) of `picture` (read with
// its edges padded) onto `pixels` may read is one colour at full alpha, then into `colour`. Only
// looked for where the quad stretches a texel over several pixels; else the search would cost
// what it saves, and the answer is false.
bool FlatTexels(const Picture& picture, double s0, double s1, double t0, double t1, const PixelBox& pixels,
                uint32_t& colour);

}  // namespace platform::sdl
