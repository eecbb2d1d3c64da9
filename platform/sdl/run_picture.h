#pragma once
// A large opaque picture kept as runs of equal pixels along its rows. A backdrop is a gradient
// and a few soft shapes: a row of 1,920 pixels holds a handful of runs, and rows of the same runs
// stack into tall rectangles. Drawn as fills of those rectangles, it needs no texture: 8 MB less
// memory, and no texture to make, clear and fill at start-up. Runs are exact, so a texture can
// still be made from them when the picture is drawn in a way fills cannot (stretched, mirrored).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <SDL_rect.h>

#include "platform/sdl/flat_lines.h"

namespace platform::sdl {

class RunPicture {
 public:
  // `maxRuns`: beyond this many runs in all the picture is better kept as a texture.
  RunPicture(int width, int height, size_t maxRuns);

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Takes rows [top, top + count) of ARGB pixels (`pitch` pixels apart); all or none of them:
  // false, with nothing taken, when they are not inside the picture, are not all opaque or would
  // pass the limit of runs.
  bool AddRows(int top, int count, const uint32_t* pixels, int pitch);
  // True once every row has come.
  bool Complete() const { return _rowsIn == _height; }
  bool HasRow(int y) const { return y >= 0 && y < _height && _rowIn[static_cast<size_t>(y)]; }
  // The picture as rectangles of one colour, in picture pixels from its top-left corner: the
  // runs of each row, stacked where a row repeats the runs of the one above, colour by colour
  // (see Groups). Complete pictures.
  const std::vector<SDL_Rect>& Rects();
  // Rects() in runs of one colour: rectangles [first, first + count) are all `argb`.
  struct ColourGroup {
    uint32_t argb;
    size_t first, count;
  };
  const std::vector<ColourGroup>& Groups();
  // Writes rows [top, top + count) as pixels, the first at `pixels` (`pitch` pixels apart); rows
  // that have not come are left as they are.
  void Decode(int top, int count, uint32_t* pixels, int pitch) const;
  size_t Bytes() const;
  // The runs as a file of their own: a header (magic, width, height, run count), then each row's
  // run count and runs. Writes a complete picture; false on a write error.
  bool WriteTo(std::FILE* file) const;
  // Reads what WriteTo wrote for a picture of this size into this (empty) one; false, with the
  // picture left empty, when the file is short, of another size, or not a valid opaque picture.
  bool ReadFrom(std::FILE* file);

 private:
  struct Run {
    uint16_t x, length;
    uint32_t argb;
  };
  static_assert(sizeof(Run) == 8, "runs are read and written as they lie in memory");
  int _width, _height;
  size_t _maxRuns;
  size_t _runCount = 0;
  int _rowsIn = 0;
  std::vector<std::vector<Run>> _rows;
  std::vector<bool> _rowIn;
  void MakeRects();
  std::vector<SDL_Rect> _rects;
  std::vector<ColourGroup> _groups;
  bool _fillsMade = false;
};

}  // namespace platform::sdl
