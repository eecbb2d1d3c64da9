#pragma once
// NumeralFit: draws a label's number as large as its box allows — its glyphs `inkHeight` tall
// when there is room, never shorter than `minInkHeight` — centred on the box by what is drawn (not
// by the font's line), so that "7" and "100" sit in the middle of their cell. Where even the
// smallest height is too wide for the box ("30" in a narrow cell) the glyphs are drawn a little
// narrower, down to `narrowest` of their width, rather than smaller. The two heights are in
// reference units as the child sees them (the label's own units times the scale of everything it
// lies in, over the canvas's); the padding is in the label's own units. The label's own shrinking
// is left off.

#include <string>

#include "platform/component.h"
#include "platform/font.h"
#include "platform/graphic.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace game {

class NumeralRow;

class NumeralFit final : public platform::Component, public platform::TextGeometryModifier {
 public:
  // --- set on the template ---
  float inkHeight = 64.0f;       // the height of the drawn glyphs when the box allows it
  float minInkHeight = 40.0f;    // never shorter than this while `narrowest` suffices
  float narrowest = 0.8f;        // the narrowest the glyphs may be drawn, a fraction of their width
  platform::Vec2 padding{4.0f, 4.0f};  // kept free inside the box on each side
  platform::Ref<NumeralRow> row;       // when set: sized for the row's widest label, as all its cells

  // The drawn width of a text per unit of font size.
  static float InkWidth(platform::FontSource& font, const std::string& text, bool bold);

  // Sizes the label for its text and box now (the frame does it before drawing).
  void Fit();
  // The horizontal squeeze in force (1: glyphs at their own width).
  float Squeeze() const { return _squeeze; }

  void ModifyTextGeometry(std::vector<platform::TextVertex>& triangles) override;

 protected:
  void Awake() override { Fit(); }
  void Update() override;

 private:
  // Reference units per unit of the label.
  float Magnification() const;
  std::string _fittedText;
  std::string _fittedSample;
  platform::Vec2 _fittedSize{-1.0f, -1.0f};
  float _fittedMagnification = -1.0f;
  float _squeeze = 1.0f;
};

}  // namespace game
