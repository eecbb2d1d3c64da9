#pragma once
// What an upright quad hides: the pixels where it paints at full alpha whatever lay below, so
// that a frame need not copy, dim or draw anything below it there (the settings panel's middle
// over the dimmed menu). A fill at full alpha hides all it covers; a picture hides the pixels
// whose every sample, nearest or filtered, reads texels at full alpha only.

#include <cstdint>
#include <vector>

#include "platform/sdl/draw_list_quads.h"

namespace platform::sdl {

// The largest rectangle of texels at full alpha in `pixels` (premultiplied 0xAARRGGBB, width ×
// height, row by row); empty when there is none. `scratch` is working room, kept for the next
// call.
PixelBox OpaqueCore(const uint32_t* pixels, int width, int height, std::vector<int>& scratch);

// The pixels of `quad` within `clip` that it paints at full alpha from a picture of texelsW ×
// texelsH texels (read with its edges padded) whose texels within `core` are at full alpha,
// placed on the texels as the compositor places them; empty when none. The quad's colour must
// be at full alpha for it to hide anything.
PixelBox QuadCover(const UprightQuad& quad, const PixelBox& core, int texelsW, int texelsH, const PixelBox& clip);

// `box` less `hole`: up to four boxes that do not overlap one another, into `out`; how many.
int Subtract(const PixelBox& box, const PixelBox& hole, PixelBox out[4]);

}  // namespace platform::sdl
