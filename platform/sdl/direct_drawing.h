#pragma once
// Drawing straight into the software renderer's 32-bit pixels: where a picture lands (cut to
// the clip and the target), and the blends of tinted pixels and of a glyph's alpha over what is
// there, as a tinted copy through the renderer blends them, within a step of rounding.

#include <cstdint>

#include "platform/sdl/flat_lines.h"

namespace platform::sdl {

// Where and how a picture lands in 32-bit target pixels.
struct DirectTarget {
  uint32_t* pixels = nullptr;
  int pitch = 0;           // pixels from one row to the next
  int width = 0, height = 0;
  bool alpha = false;      // ARGB8888 (a surface of its own); otherwise XRGB8888 (a window)
};

// A tint: each colour channel times r, g, b over 255, alpha times a over 255.
struct Tint {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

// The target pixels [x0, x1) × [y0, y1) that a picture's part lands on; picture pixel (px, py)
// lands on (px + dx, py + dy).
struct Landing {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0, dx = 0, dy = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// Where the part `from` of a width × height picture lands, its top-left corner at (x, y), cut to
// the picture, the clip and the target.
Landing Land(const DirectTarget& target, const PixelRect& clip, int x, int y, const PixelRect& from, int width, int height);

// Blends `count` ARGB pixels, tinted, over the target's.
using PixelBlend = void (*)(const uint32_t* src, uint32_t* dst, int count, Tint tint);
PixelBlend PickPixelBlend(Tint tint, bool targetAlpha);

// Blends the rectangle `rect` of one colour (the tint's colour and alpha) over the target,
// within `clip` and the target's bounds: a translucent fill, as a dimmed backdrop.
void DrawSolid(const DirectTarget& target, const PixelRect& clip, const PixelRect& rect, Tint colour);

// Writes `count` pixels of one colour.
void FillPixels(uint32_t* to, int count, uint32_t colour);
// Blends one colour (the tint's, at its alpha) over `count` target pixels; at full alpha, fills.
void BlendColour(uint32_t* to, int count, Tint colour, bool targetAlpha);

// Draws the part `from` of an alpha picture (`pitch` bytes a row; a glyph atlas) in the tint's
// colour, its alpha times the tint's, over the target.
void DrawCoverage(const DirectTarget& target, const PixelRect& clip, int x, int y, const uint8_t* alpha, int width,
                  int height, int pitch, const PixelRect& from, Tint tint);

// v / 255 rounded down, for v up to 255 × 255 + 255.
inline uint32_t Div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

}  // namespace platform::sdl
