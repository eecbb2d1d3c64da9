#include "platform/sdl/flat_texels.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/picture_cache.h"

namespace platform::sdl {

namespace {

// Pixels a texel at the least, for a quad to be looked through.
constexpr long long kLeastStretch = 4;

// The texels [lo, hi) that samples between texel coordinates s0 and s1 may read in a picture of
// `texels` texels: a filtered sample reads the two texels around s − 0.5, a nearest one the
// texel at s; one texel more each side for the compositor's fixed-point placing.
void Footprint(double s0, double s1, int texels, int& lo, int& hi) {
  const double a = std::clamp(std::min(s0, s1), -1.0, static_cast<double>(texels) + 1.0);
  const double b = std::clamp(std::max(s0, s1), -1.0, static_cast<double>(texels) + 1.0);
  lo = std::max(0, static_cast<int>(std::floor(a)) - 1);
  hi = std::min(texels, static_cast<int>(std::ceil(b)) + 2);
}

}  // namespace

bool FlatTexels(const Picture& picture, double s0, double s1, double t0, double t1, const PixelBox& pixels,
                uint32_t& colour) {
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return false;
  PixelBox read;
  Footprint(s0, s1, picture.width, read.x0, read.x1);
  Footprint(t0, t1, picture.height, read.y0, read.y1);
  if (read.Empty() || read.Area() * kLeastStretch > pixels.Area()) return false;
  const size_t stride = static_cast<size_t>(picture.width);
  const uint32_t first = picture.pixels[static_cast<size_t>(read.y0) * stride + static_cast<size_t>(read.x0)];
  if ((first >> 24) != 0xFFu) return false;
  for (int y = read.y0; y < read.y1; ++y) {
    const uint32_t* row = picture.pixels + static_cast<size_t>(y) * stride;
    if (!std::all_of(row + read.x0, row + read.x1, [first](uint32_t texel) { return texel == first; })) return false;
  }
  colour = first;
  return true;
}

}  // namespace platform::sdl
