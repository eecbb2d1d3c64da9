#include "screens/templates/numeral_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/font.h"
#include "platform/world.h"
#include "screens/templates/numeral_row.h"

namespace game {

namespace {

// Glyphs are measured at this pixel size; what is drawn scales with the font size.
constexpr int kMeasureSize = 200;

struct Ink {
  float width = 0.0f;
  float height = 0.0f;
};

// The box of the glyphs that a text draws, in pixels at kMeasureSize.
Ink MeasureInk(platform::FontSource& font, const std::string& text, bool bold) {
  float pen = 0.0f, x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  for (size_t i = 0; i < text.size();) {
    const platform::GlyphInfo g = font.Glyph(platform::NextCodePoint(text, i), kMeasureSize, bold);
    if (g.visible) {
      x0 = std::min(x0, pen + g.minX);
      x1 = std::max(x1, pen + g.maxX);
      y0 = std::min(y0, g.minY);
      y1 = std::max(y1, g.maxY);
    }
    pen += g.advance;
  }
  if (x1 < x0) return {};
  return {x1 - x0, y1 - y0};
}

}  // namespace

float NumeralFit::InkWidth(platform::FontSource& font, const std::string& text, bool bold) {
  return MeasureInk(font, text, bold).width / kMeasureSize;
}

float NumeralFit::Magnification() const {
  const float canvas = GetWorld().CanvasScale();
  const float scale = std::fabs(GetNode().WorldScale().y);
  return canvas > 0.0f && scale > 0.0f ? scale / canvas : 1.0f;
}

void NumeralFit::Update() {
  const platform::Text* text = GetComponent<platform::Text>();
  const NumeralRow* r = row.Get();
  if (text && (text->GetText() != _fittedText || GetNode().RectSize() != _fittedSize ||
               Magnification() != _fittedMagnification || (r && r->Widest() != _fittedSample)))
    Fit();
}

void NumeralFit::Fit() {
  platform::Text* text = GetComponent<platform::Text>();
  if (!text) return;
  _fittedText = text->GetText();
  _fittedSample = row ? row->Widest() : std::string();
  _fittedSize = GetNode().RectSize();
  _fittedMagnification = Magnification();
  const float tallest = inkHeight / _fittedMagnification;  // in the label's units
  const float shortest = minInkHeight / _fittedMagnification;
  platform::FontSource& font = GetWorld().Font();
  // The row's widest label decides the width when it is wider than this one.
  Ink ink = MeasureInk(font, _fittedText, text->Bold());
  const Ink sample = MeasureInk(font, _fittedSample, text->Bold());
  if (sample.width > ink.width) ink = {sample.width, std::max(ink.height, sample.height)};
  if (ink.width <= 0.0f || ink.height <= 0.0f) return;
  // A number is as tall as its flat digits ("1", "4", "7"); the round ones reach a little above
  // and below, and they must still fit. So every number of a row comes out at one size.
  const bool digits = !_fittedText.empty() && _fittedText.find_first_not_of("0123456789") == std::string::npos;
  const float flat = digits ? MeasureInk(font, "1", text->Bold()).height : ink.height;
  const float full = digits ? MeasureInk(font, "80", text->Bold()).height : ink.height;
  const float perUnitWidth = ink.width / kMeasureSize;    // drawn width per unit of font size
  const float perUnitHeight = flat / kMeasureSize;
  const float perUnitReach = full / kMeasureSize;
  const float roomX = std::max(1.0f, _fittedSize.x - 2.0f * padding.x);
  const float roomY = std::max(1.0f, _fittedSize.y - 2.0f * padding.y);
  const float byHeight = std::min(tallest / perUnitHeight, roomY / perUnitReach);
  const float byWidth = roomX / perUnitWidth;
  float size = std::min(byHeight, byWidth);
  _squeeze = 1.0f;
  if (size * perUnitHeight < shortest && byWidth < byHeight) {
    // Too wide for its box at the smallest height: narrower glyphs, as tall as that allows.
    size = std::min(byHeight, shortest / perUnitHeight);
    _squeeze = std::max(narrowest, roomX / (size * perUnitWidth));
    size = std::min(size, roomX / (perUnitWidth * _squeeze));
  }
  text->SetFontSize(size);
  text->MarkGeometryDirty();
}

void NumeralFit::ModifyTextGeometry(std::vector<platform::TextVertex>& triangles) {
  if (triangles.empty()) return;
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  for (const platform::TextVertex& v : triangles) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  const platform::Rect box = GetNode().LocalRect();
  const platform::Vec2 centre = box.Center();
  const platform::Vec2 inkCentre{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
  // A text changed since the last fit is drawn once at the old size: it still stays in its box.
  const float roomX = std::max(1.0f, box.width - 2.0f * padding.x);
  const float roomY = std::max(1.0f, box.height - 2.0f * padding.y);
  const float wide = (x1 - x0) * _squeeze, tall = y1 - y0;
  const float shrink = std::min({1.0f, wide > 0.0f ? roomX / wide : 1.0f, tall > 0.0f ? roomY / tall : 1.0f});
  for (platform::TextVertex& v : triangles) {
    v.position.x = centre.x + (v.position.x - inkCentre.x) * _squeeze * shrink;
    v.position.y = centre.y + (v.position.y - inkCentre.y) * shrink;
  }
}

}  // namespace game
