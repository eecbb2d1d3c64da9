#pragma once
// The flat lines of a sliced picture. The edges and centre of a card or a button stretch, and they
// are drawn so that they do not change along the way they stretch: each row of the top and bottom
// edges is one colour across the middle, each column of the side edges one colour down it, and the
// centre one colour. Such a piece, stretched, is the same as a few plain fills of those colours,
// which the software renderer draws many times faster than a stretched, tinted, blended copy.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::sdl {

// Texels [first, end) along a row or a column, all of the colour `argb` (0xAARRGGBB).
struct TexelRun {
  int first = 0, end = 0;
  uint32_t argb = 0;
};

struct FlatLines {
  std::vector<TexelRun> rows;     // per row: the run of equal texels through the middle column
  std::vector<TexelRun> columns;  // per column: the run of equal texels through the middle row
};

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// One fill of a flat piece: window pixels and the texels' colour (before any tint).
struct FlatFill {
  PixelRect rect;
  uint32_t argb = 0;
};

// The runs of a width × height picture (`pitch` pixels per row) through column `middleX` and row
// `middleY`, both inside the picture.
FlatLines FindFlatLines(const uint32_t* pixels, int width, int height, int pitch, int middleX, int middleY);

// The fills that draw the texels `src` stretched to `dst` with the nearest texel, appended to
// `out` (neighbours of one colour merged); false, with `out` untouched, when the piece is not
// stretched or is not flat along the way it stretches.
bool FlatFills(const FlatLines& lines, const PixelRect& src, const PixelRect& dst, std::vector<FlatFill>& out);

}  // namespace platform::sdl
