/*
 * Saves one size and face of glyphs as a header and then a ten-number record for each glyph, with
 * the alpha bytes right behind a record that has them, and reads the same stream back. Numbers are
 * raw int32 in the machine's own byte order. The reader checks a record before sizing a buffer
 * from it.
 */
#include "platform/sdl/glyph_file.h"

namespace platform::sdl {

namespace {

constexpr uint32_t kGlyphsMagic = 0x4E504731;  // "NPG1"
constexpr int kMaxSide = 4096;
constexpr uint32_t kMaxGlyphs = 1u << 16;

}  // namespace

bool WriteGlyphs(std::FILE* file, const StoredGlyphs& glyphs) {
  const int32_t header[6] = {static_cast<int32_t>(kGlyphsMagic), glyphs.pixelSize, glyphs.bold ? 1 : 0, glyphs.ascent,
                             glyphs.descent, static_cast<int32_t>(glyphs.glyphs.size())};
  if (std::fwrite(header, sizeof header, 1, file) != 1) return false;
  for (const auto& [codePoint, g] : glyphs.glyphs) {
    // A glyph not painted yet is stored by its metrics alone; the record's last number tells the
    // reader whether alpha bytes follow.
    const bool pixels = !g.alpha.empty();
    const int32_t record[10] = {static_cast<int32_t>(codePoint), g.provided ? 1 : 0, g.minX, g.maxX, g.minY, g.maxY,
                                g.advance, g.w, g.h, pixels ? 1 : 0};
    if (std::fwrite(record, sizeof record, 1, file) != 1) return false;
    if (pixels && std::fwrite(g.alpha.data(), 1, g.alpha.size(), file) != g.alpha.size()) return false;
  }
  return true;
}

bool ReadGlyphs(std::FILE* file, int pixelSize, bool bold, StoredGlyphs& out) {
  out = StoredGlyphs{};
  int32_t header[6] = {};
  if (std::fread(header, sizeof header, 1, file) != 1 || header[0] != static_cast<int32_t>(kGlyphsMagic) ||
      header[1] != pixelSize || header[2] != (bold ? 1 : 0) || header[5] < 0 ||
      static_cast<uint32_t>(header[5]) > kMaxGlyphs)
    return false;
  // Filled apart from out, so a failure at a later glyph still leaves out empty.
  StoredGlyphs read;
  read.pixelSize = pixelSize;
  read.bold = bold;
  read.ascent = header[3];
  read.descent = header[4];
  for (int32_t i = 0; i < header[5]; ++i) {
    int32_t r[10] = {};
    if (std::fread(r, sizeof r, 1, file) != 1) return false;
    StoredGlyph g;
    g.provided = r[1] != 0;
    g.minX = r[2], g.maxX = r[3], g.minY = r[4], g.maxY = r[5], g.advance = r[6], g.w = r[7], g.h = r[8];
    // With ink, minX 1 and maxX 9 require w = 10; the difference is taken in 64 bits, as extreme
    // metrics would overflow an int.
    const bool inked = g.w > 0 && g.h > 0;
    // A slot is the glyph's box with a pixel of slack around it, or nothing at all.
    if (r[0] < 0 || r[0] > 0x10FFFF || g.w < 0 || g.h < 0 || g.w > kMaxSide || g.h > kMaxSide ||
        (inked && (g.w != int64_t{g.maxX} - g.minX + 2 || g.h != int64_t{g.maxY} - g.minY + 2)) || (!inked && r[9] != 0))
      return false;
    if (r[9] != 0) {
      g.alpha.resize(static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
      if (std::fread(g.alpha.data(), 1, g.alpha.size(), file) != g.alpha.size()) return false;
    }
    read.glyphs[static_cast<char32_t>(r[0])] = std::move(g);
  }
  out = std::move(read);
  return true;
}

}  // namespace platform::sdl
