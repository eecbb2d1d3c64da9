#include "platform/sdl/opaque_cover.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::sdl {

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Along one axis: the pixels [p0, p1) of [q0, q1) whose samples read texels of [c0, c1) only,
// where pixel p samples at s0 + (p + 0.5 - q0) × scale in a picture of `texels` texels padded
// at its ends. A filtered sample reads the two texels around s − 0.5; the bounds keep half a
// texel to spare for the compositor's fixed-point placing, so a nearest sample is inside too.
bool AxisCover(double s0, double scale, int q0, int q1, int c0, int c1, int texels, int& p0, int& p1) {
  const double lo = c0 <= 0 ? -kUnbounded : c0 + 1.5, hi = c1 >= texels ? kUnbounded : c1 - 1.0;
  if (!(lo <= hi)) return false;
  if (std::fabs(scale) < 1e-9) {
    p0 = q0, p1 = q1;
    return s0 >= lo && s0 <= hi;
  }
  double a = q0 - 0.5 + (lo - s0) / scale, b = q0 - 0.5 + (hi - s0) / scale;
  if (scale < 0) std::swap(a, b);
  p0 = static_cast<int>(std::ceil(std::clamp(a, static_cast<double>(q0), static_cast<double>(q1))));
  p1 = static_cast<int>(std::floor(std::clamp(b, static_cast<double>(q0) - 1.0, static_cast<double>(q1) - 1.0))) + 1;
  return p0 < p1;
}

}  // namespace

PixelBox OpaqueCore(const uint32_t* pixels, int width, int height, std::vector<int>& scratch) {
  if (!pixels || width <= 0 || height <= 0) return {};
  // Row by row, how many texels at full alpha stand in each column down to this row; the largest
  // rectangle under that skyline (a stack of the columns whose heights still rise) is a
  // candidate.
  const size_t w = static_cast<size_t>(width);
  scratch.assign(2 * w + 1, 0);
  int* heights = scratch.data();
  int* stack = heights + w;
  PixelBox best;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * w;
    for (size_t x = 0; x < w; ++x) heights[x] = (row[x] >> 24) == 0xFFu ? heights[x] + 1 : 0;
    int top = 0;
    for (int x = 0; x <= width; ++x) {
      const int h = x < width ? heights[x] : 0;
      while (top > 0 && heights[stack[top - 1]] >= h) {
        const int column = stack[--top];
        const int left = top > 0 ? stack[top - 1] + 1 : 0;
        const PixelBox candidate{left, y + 1 - heights[column], x, y + 1};
        if (candidate.Area() > best.Area()) best = candidate;
      }
      stack[top++] = x;
    }
  }
  return best;
}

PixelBox QuadCover(const UprightQuad& quad, const PixelBox& core, int texelsW, int texelsH, const PixelBox& clip) {
  if (Premultiply(quad.color).a != 255 || core.Empty()) return {};
  const PixelBox q = quad.Pixels();
  if (q.Empty()) return {};
  // As the compositor maps the quad onto its texels.
  const double s0 = quad.u0 * static_cast<double>(texelsW), s1 = quad.u1 * static_cast<double>(texelsW);
  const double t0 = quad.v0 * static_cast<double>(texelsH), t1 = quad.v1 * static_cast<double>(texelsH);
  PixelBox cover;
  if (!AxisCover(s0, (s1 - s0) / (q.x1 - q.x0), q.x0, q.x1, core.x0, core.x1, texelsW, cover.x0, cover.x1) ||
      !AxisCover(t0, (t1 - t0) / (q.y1 - q.y0), q.y0, q.y1, core.y0, core.y1, texelsH, cover.y0, cover.y1))
    return {};
  return cover.Intersect(q).Intersect(clip);
}

int Subtract(const PixelBox& box, const PixelBox& hole, PixelBox out[4]) {
  const PixelBox h = hole.Intersect(box);
  if (h.Empty()) {
    out[0] = box;
    return box.Empty() ? 0 : 1;
  }
  int n = 0;
  const PixelBox parts[4] = {{box.x0, box.y0, box.x1, h.y0},   // above, the box's whole width
                             {box.x0, h.y1, box.x1, box.y1},   // below
                             {box.x0, h.y0, h.x0, h.y1},       // left of the hole
                             {h.x1, h.y0, box.x1, h.y1}};      // right of it
  for (const PixelBox& part : parts)
    if (!part.Empty()) out[n++] = part;
  return n;
}

}  // namespace platform::sdl
