#pragma once
// The glyphs of one size and face of the font, kept on disk between runs: their metrics and the
// alpha of their pixels. A start that finds them there lays out and paints its text without
// opening the font at all.

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace platform::sdl {

struct StoredGlyph {
  bool provided = true;             // false: the font lacks the letter
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  int w = 0, h = 0;                 // its slot's pixels (0 without ink)
  std::vector<uint8_t> alpha;       // w × h, row by row; empty until painted once
};

struct StoredGlyphs {
  int pixelSize = 0;
  bool bold = false;
  int ascent = 0, descent = 0;
  std::map<char32_t, StoredGlyph> glyphs;
};

// Writes the glyphs; false on a write error.
bool WriteGlyphs(std::FILE* file, const StoredGlyphs& glyphs);
// Reads what WriteGlyphs wrote for that size and face; false, with `out` left empty, when the
// file is short, for another size or face, or holds a glyph that does not add up.
bool ReadGlyphs(std::FILE* file, int pixelSize, bool bold, StoredGlyphs& out);

}  // namespace platform::sdl
