/*
 * Computes glyph metrics from the pixel size, without font data: at 20 pixels the advance is 10
 * and a visible quad runs from 4 below the baseline to 16 above.
 */
#include "platform/font.h"

namespace platform {

GlyphInfo FixedAdvanceFont::Glyph(char32_t codePoint, int pixelSize, bool) {
  GlyphInfo g;
  const float size = static_cast<float>(pixelSize);
  g.advance = 0.5f * size;
  g.visible = !(codePoint == U' ' || codePoint == U'\t' || codePoint == U'\n' || codePoint == U'\r' ||
                codePoint == 0x00A0);
  if (g.visible) {
    g.minX = 0.0f;
    g.maxX = g.advance;
    g.minY = -0.2f * size;
    g.maxY = 0.8f * size;
    g.u0 = 0.0f;
    g.v0 = 0.0f;
    g.u1 = 1.0f;
    g.v1 = 1.0f;
  }
  return g;
}

}  // namespace platform
