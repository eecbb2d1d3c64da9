#pragma once
// Font metrics, supplied by the backend: the SDL backend measures Andika glyphs in its atlas, the
// headless backend gives every glyph the same advance.

namespace platform {

struct GlyphInfo {
  float advance = 0;                  // pixels
  float minX = 0, minY = 0;           // quad corners relative to the pen on the baseline, y up
  float maxX = 0, maxY = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates (v0 at the top edge)
  bool visible = false;               // false for spaces
};

class FontSource {
 public:
  virtual ~FontSource() = default;
  // Metrics of one code point at a pixel size (bold selects the bold face when there is one).
  virtual GlyphInfo Glyph(char32_t codePoint, int pixelSize, bool bold) = 0;
  virtual float Ascent(int pixelSize, bool bold) = 0;   // pixels above the baseline
  virtual float Descent(int pixelSize, bool bold) = 0;  // pixels below the baseline (positive)
};

// Every glyph advance = 0.5 × size, ascent 0.8 × size, descent 0.2 × size.
class FixedAdvanceFont final : public FontSource {
 public:
  GlyphInfo Glyph(char32_t codePoint, int pixelSize, bool bold) override;
  float Ascent(int pixelSize, bool) override { return 0.8f * pixelSize; }
  float Descent(int pixelSize, bool) override { return 0.2f * pixelSize; }
};

}  // namespace platform
