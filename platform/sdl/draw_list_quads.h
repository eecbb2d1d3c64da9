#pragma once
// What both renderers read off a draw list the same way: whether a command can be drawn at all,
// the pixels its clip covers, and which of its triangles make upright rectangles (nearly all:
// pictures, cells, glyphs), which each renderer draws in its own quick way.

#include <cstdint>

#include "platform/draw_list.h"

namespace platform::sdl {

// A rectangle of whole pixels, [x0, x1) × [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  PixelBox Intersect(const PixelBox& o) const;
  PixelBox Union(const PixelBox& o) const;
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
};

// An upright rectangle of one colour drawn by two triangles, in window pixels, with the texture
// coordinates at its left, right, top and bottom edges (u0 > u1: mirrored).
struct UprightQuad {
  float x0, y0, x1, y1;
  float u0, u1, v0, v1;
  Color color;
  // Its edges on whole pixels: the slices of a nine-slice share their edges and so meet without
  // a seam, and a picture drawn at its own size lands texel for pixel.
  PixelBox Pixels() const;
};

// Whether every index of the command names a vertex of the list (a damaged command is skipped).
bool CommandIsValid(const DrawList& list, const DrawCommand& command);
// The whole pixels the command may touch: its clip (when clipped) within the window.
PixelBox CommandClip(const DrawCommand& command, int width, int height);
// The whole pixels around the command's vertices (a pixel of margin for smoothing), within `clip`.
PixelBox CommandBounds(const DrawList& list, const DrawCommand& command, const PixelBox& clip);
// Whether the six indices draw an upright rectangle: every vertex a corner, the texture
// coordinates following the axes, one colour, the two triangles covering it.
bool FindUprightQuad(const DrawList& list, const uint32_t* six, UprightQuad& out);
// Whether two commands draw the same (their vertices compared through their own indices).
bool SameCommand(const DrawList& a, const DrawCommand& ca, const DrawList& b, const DrawCommand& cb);

// A colour as premultiplied 8-bit channels.
struct Premultiplied {
  uint8_t r, g, b, a;
  uint32_t Argb() const { return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b; }
};
Premultiplied Premultiply(const Color& c);

}  // namespace platform::sdl
