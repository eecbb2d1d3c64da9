#pragma once
// A see-through picture kept as spans of the pixels that show, row by row, and drawn by the game
// itself straight into the software renderer's 32-bit target. A card's drawing, a button or the
// owl are half clear pixels or more: those take no memory and no time here, where a texture keeps
// and blends every one of them. The flat colours of such a drawing are kept once per span, and
// drawn as fills; other opaque spans untinted are plain copies; the rest are tinted and blended as
// a copy through the renderer would be, within a step of rounding.
//
// A pixel that is not in a span is 0 (clear black). The clear pixels beside a shape keep the
// shape's colour as the rasteriser gave it: they are spans too, so that the picture comes back
// exactly (Decode) when a texture is needed after all (stretched, mirrored or turned).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/sdl/direct_drawing.h"

namespace platform::sdl {

class SpanPicture {
 public:
  SpanPicture(int width, int height);

  int Width() const { return _width; }
  int Height() const { return _height; }
  // Takes rows [top, top + count) of ARGB pixels (`pitch` pixels apart), in any order; false,
  // with nothing taken, when they are not inside the picture, have come already, or the picture
  // is too wide to keep so.
  bool AddRows(int top, int count, const uint32_t* pixels, int pitch);
  bool Complete() const { return _rowsIn == _height; }
  bool HasRow(int y) const { return y >= 0 && y < _height && _rows[static_cast<size_t>(y)].first != kNotIn; }
  // Writes rows [top, top + count) as ARGB pixels (`pitch` apart), 0 outside the spans; rows that
  // have not come are left as they are.
  void Decode(int top, int count, uint32_t* pixels, int pitch) const;
  // Whether every pixel shows at full alpha (the picture has no clear or soft pixel).
  bool Opaque() const { return _opaque; }
  size_t Bytes() const;
  // The spans as a file of their own: a header (magic, width, height, span and pixel counts),
  // then the rows, the spans and the pixels as they lie in memory. Writes a complete picture;
  // false on a write error.
  bool WriteTo(std::FILE* file) const;
  // Reads what WriteTo wrote for a picture of this size into this (empty) one; false, with the
  // picture left empty, when the file is short, of another size, or its spans do not hold.
  bool ReadFrom(std::FILE* file);
  // Draws the part `from` of the picture texel for pixel with its top-left corner at (x, y),
  // tinted and blended over the target, within `clip` (target pixels) and the target's bounds.
  void Draw(const DirectTarget& target, const PixelRect& clip, int x, int y, const PixelRect& from, Tint tint) const;

 private:
  // What a span's pixels are (the top bits of its length).
  enum Kind : uint16_t {
    kSoft = 0,             // some not opaque: blended
    kOpaque = 0x4000u,     // all opaque
    kSolid = 0x8000u,      // all opaque and of one colour, kept once
  };
  struct Span {
    uint16_t x;
    uint16_t length;  // with its kind in the top two bits
    uint32_t first;   // its first pixel in _pixels (a solid span's one colour)
    int Length() const { return length & kLengthMask; }
    Kind What() const { return static_cast<Kind>(length & ~kLengthMask); }
    size_t Kept() const { return What() == kSolid ? 1u : static_cast<size_t>(Length()); }
  };
  static constexpr uint16_t kLengthMask = 0x3FFFu;
  struct Row {
    uint32_t first, count;  // its spans
  };
  static_assert(sizeof(Span) == 8 && sizeof(Row) == 8, "spans are read and written as they lie in memory");
  static constexpr uint32_t kNotIn = 0xFFFFFFFFu;
  int _width, _height;
  int _rowsIn = 0;
  bool _opaque = true;
  std::vector<Row> _rows;
  std::vector<Span> _spans;
  std::vector<uint32_t> _pixels;
};

}  // namespace platform::sdl
