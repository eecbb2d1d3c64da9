#pragma once
// Graphics: components that draw into their node's rectangle and can take pointer hits.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/sprite.h"

namespace platform {

class DrawListBuilder;

class Graphic : public Component {
 public:
  Graphic() { AddRole(ComponentRole::Graphic); }
  Color GetColor() const { return _color; }
  void SetColor(Color c) {
    if (_color == c) return;
    _color = c;
    MarkDrawChanged();
  }
  // Whether the graphic takes pointer hits (the topmost hit graphic receives the pointer).
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on) { _raycastTarget = on; }
  // A multiplier applied when drawing only (a button's pressed tint); GetColor() is unaffected.
  Color Tint() const { return _tint; }
  void SetTint(Color c) {
    if (_tint == c) return;
    _tint = c;
    MarkDrawChanged();
  }
  // Emits this graphic's geometry; called by the draw-list pass.
  virtual void Draw(DrawListBuilder& out) const = 0;

 private:
  Color _color = Color::White();
  Color _tint = Color::White();
  bool _raycastTarget = true;
};

enum class ImageType { Simple, Sliced };

class Image final : public Graphic {
 public:
  const Sprite* GetSprite() const { return _sprite; }
  void SetSprite(const Sprite* s) {
    if (_sprite == s) return;
    _sprite = s;
    MarkDrawChanged();
  }
  ImageType Type() const { return _type; }
  void SetType(ImageType t) {
    if (_type == t) return;
    _type = t;
    MarkDrawChanged();
  }
  // Simple images only: draw the whole picture inside the rectangle keeping its aspect ratio.
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool on) {
    if (_preserveAspect == on) return;
    _preserveAspect = on;
    MarkDrawChanged();
  }
  void Draw(DrawListBuilder& out) const override;

 private:
  const Sprite* _sprite = nullptr;  // none: a plain coloured rectangle
  ImageType _type = ImageType::Simple;
  bool _preserveAspect = false;
};

// Reads the UTF-8 code point at byte i and moves i past it; invalid or truncated bytes read as
// U+FFFD and advance by one byte.
char32_t NextCodePoint(const std::string& s, size_t& i);

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                       LowerLeft, LowerCenter, LowerRight };

// One vertex of text geometry, in the label's local units.
struct TextVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
};

// A component on a label's node that may move the label's glyph vertices whenever the label is
// rebuilt. `triangles` holds three vertices per triangle (shared corners repeated).
class TextGeometryModifier {
 public:
  virtual ~TextGeometryModifier() = default;
  virtual void ModifyTextGeometry(std::vector<TextVertex>& triangles) = 0;
};

class Text final : public Graphic {
 public:
  Text() { SetRaycastTarget(false); }
  const std::string& GetText() const { return _text; }
  void SetText(std::string text);
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size);
  TextAlign Alignment() const { return _align; }
  void SetAlignment(TextAlign a);
  // Shrinks the font (down to half size) until the text fits the rectangle's width.
  bool ShrinkToFit() const { return _shrinkToFit; }
  void SetShrinkToFit(bool on);
  // When shrinking, fits the wider of the text and `sample`, so that labels of one row that share
  // a sample keep one size.
  const std::string& FitSample() const { return _fitSample; }
  void SetFitSample(std::string sample);
  bool Bold() const { return _bold; }
  void SetBold(bool on);
  // Asks the label to rebuild its geometry (and so call the modifiers) before the next draw.
  void MarkGeometryDirty() {
    _dirty = true;
    MarkDrawChanged();
  }
  // The glyph triangles as the modifiers left them, rebuilt first if needed.
  const std::vector<TextVertex>& Geometry() const;
  void Draw(DrawListBuilder& out) const override;

 private:
  // Geometry() for the node's rectangle `rect` (its LocalRect()).
  const std::vector<TextVertex>& GeometryIn(const Rect& rect) const;
  std::string _text;
  float _fontSize = 48.0f;
  TextAlign _align = TextAlign::MiddleCenter;
  bool _shrinkToFit = false;
  std::string _fitSample;
  bool _bold = false;
  mutable bool _dirty = true;
  mutable std::vector<TextVertex> _geometry;
  mutable Vec2 _geometryMin{}, _geometryMax{};  // local bounds of _geometry
  mutable Vec2 _builtSize{};
  mutable int _builtPixelSize = 0;
  mutable int _fontPixelSize = 0;
};

// Clips drawing and pointer hits of everything below its node to its node's rectangle.
class RectClip final : public Component {
 public:
  RectClip() { AddRole(ComponentRole::RectClip); }
};

}  // namespace platform
