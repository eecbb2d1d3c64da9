/*
 * Turns images and labels into coloured quads and triangles for the draw list. Each Draw takes its
 * node's rectangle, map and scale, asks the builder whether the area may show, and emits
 * world-space vertices in the graphic's colour times its tint. A label keeps its glyph triangles
 * in local units between draws: setters mark them dirty, and the next GeometryIn lays out the
 * text, runs the modifiers and measures the bounds. That cache is written from const methods, so
 * two threads must not draw or query one label at the same time.
 */
#include "platform/graphic.h"

#include <cmath>

#include "platform/draw_list.h"
#include "platform/font.h"
#include "platform/node.h"
#include "platform/world.h"

namespace platform {

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The node's local-to-world map as origin + axes (it is affine: scale, rotation, translation).
struct Affine {
  Vec2 origin, ex, ey;
  explicit Affine(const Node& n) {
    origin = n.LocalToWorld({0.0f, 0.0f});
    // Subtracting the mapped origin takes the translation out of the axis: with scale 2 and offset
    // (10, 0), (12, 0) - (10, 0) gives (2, 0).
    ex = n.LocalToWorld({1.0f, 0.0f}) - origin;
    ey = n.LocalToWorld({0.0f, 1.0f}) - origin;
  }
  explicit Affine(const NodeFrame& f) : origin(f.origin), ex(f.ex), ey(f.ey) {}
  Vec2 operator()(Vec2 p) const { return origin + ex * p.x + ey * p.y; }
};

// The node's rectangle, local-to-world map and world scale: from the draw pass when it has them.
struct Placement {
  Rect rect;
  Affine map;
  Vec2 scale;
  Placement(const Node& n, const DrawListBuilder& out)
      : Placement(n, out.FrameOf(n)) {}

 private:
  Placement(const Node& n, const NodeFrame* f)
      : rect(f ? Rect{f->rectMin.x, f->rectMin.y, f->size.x, f->size.y} : n.LocalRect()),
        map(f ? Affine(*f) : Affine(n)),
        scale(f ? f->scale : n.WorldScale()) {}
};

// Corner order is lower left, lower right, upper right, upper left in local space; the slices in
// Image::Draw are filled in the same order.
void Corners(const Affine& a, float x0, float y0, float x1, float y1, Vec2 out[4]) {
  out[0] = a({x0, y0});
  out[1] = a({x1, y0});
  out[2] = a({x1, y1});
  out[3] = a({x0, y1});
}

// Size in whole pixels, at least 1. The sign is dropped so that a mirrored node still gets a
// positive size: 5 at scale -0.5 gives 2.5, which rounds to 3.
int RasterSize(float localSize, float scale) {
  const float size = std::fabs(localSize * scale);
  // Rounded half away from zero as std::lround does: a float plus one half is exact in double,
  // and truncating a non-negative double floors it. Sizes beyond that (and NaN) take lround.
  const long v = size < 1.0e9f ? static_cast<long>(static_cast<double>(size) + 0.5) : std::lround(size);
  return v < 1 ? 1 : static_cast<int>(v);
}


}  // namespace

// Needs i < s.size(). Every path moves i on by at least one byte, so a loop over the string ends
// whatever bytes it holds. The lead byte gives the length and the top bits, and each further byte
// adds six: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    if (!cont(i + k)) {
      // Steps over the lead byte alone, so a valid character right after a broken sequence is
      // still read.
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  i += len;
  return cp;
}

// --- Image ---

void Image::Draw(DrawListBuilder& out) const {
  const Placement place(GetNode(), out);
  const Rect r = place.rect;
  const Affine& map = place.map;
  const Vec2 scale = place.scale;
  // Everything an image draws lies inside its rectangle: none of it shows when that does not.
  if (!out.MayShow(map.origin, map.ex, map.ey, {r.x, r.y}, {r.XMax(), r.YMax()})) return;
  const Color color = Multiply(GetColor(), Tint());
  Vec2 corners[4];

  if (!_sprite) {
    DrawCommand proto;
    proto.kind = DrawCommand::Kind::Solid;
    Corners(map, r.x, r.y, r.XMax(), r.YMax(), corners);
    out.Quad(proto, corners, color);
    return;
  }

  DrawCommand proto;
  proto.kind = DrawCommand::Kind::Picture;
  proto.sprite = _sprite;
  const Vec2 natural = _sprite->size;
  const SpriteBorder& border = _sprite->border;
  const bool hasBorder = border.left > 0 || border.right > 0 || border.top > 0 || border.bottom > 0;

  // One quad covers a sliced image without borders as well. A picture with no natural size must
  // also stop here, because the slices below divide by that size.
  if (_type == ImageType::Simple || !hasBorder || natural.x <= 0 || natural.y <= 0) {
    Rect d = r;
    if (_type == ImageType::Simple && _preserveAspect && natural.x > 0 && natural.y > 0 && r.width > 0 &&
        r.height > 0) {
      const float aspect = natural.x / natural.y;
      // A 200 by 100 picture has aspect 2. In a 100 by 100 rectangle the ratio 1 is not above 2,
      // so the height becomes 50 and the quad moves up by 25 to stay centred.
      if (r.width / r.height > aspect) {
        d.width = r.height * aspect;
        d.x = r.x + (r.width - d.width) * 0.5f;
      } else {
        d.height = r.width / aspect;
        d.y = r.y + (r.height - d.height) * 0.5f;
      }
    }
    // A simple picture is rasterised at the size it covers, after any aspect fit; a sliced one at
    // its natural size, however far the rectangle stretches it.
    if (_type == ImageType::Simple) {
      proto.rasterWidth = RasterSize(d.width, scale.x);
      proto.rasterHeight = RasterSize(d.height, scale.y);
    } else {
      proto.rasterWidth = RasterSize(natural.x, scale.x);
      proto.rasterHeight = RasterSize(natural.y, scale.y);
    }
    Corners(map, d.x, d.y, d.XMax(), d.YMax(), corners);
    out.Quad(proto, corners, color);
    return;
  }

  // Nine slices: the borders keep their size (shrunk together when the rectangle is smaller than
  // both borders), the centre stretches.
  proto.rasterWidth = RasterSize(natural.x, scale.x);
  proto.rasterHeight = RasterSize(natural.y, scale.y);
  float left = border.left, right = border.right, bottom = border.bottom, top = border.top;
  // Borders of 30 and 10 in a width of 20 get f = 0.5 and become 15 and 5. The two then meet, and
  // the centre column has no width left.
  if (left + right > r.width && left + right > 0) {
    const float f = r.width > 0 ? r.width / (left + right) : 0.0f;
    left *= f;
    right *= f;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    const float f = r.height > 0 ? r.height / (bottom + top) : 0.0f;
    bottom *= f;
    top *= f;
  }
  const float xs[4] = {r.x, r.x + left, r.XMax() - right, r.XMax()};
  const float ys[4] = {r.y, r.y + bottom, r.YMax() - top, r.YMax()};
  // Texture coordinates run top-down.
  const float us[4] = {0.0f, border.left / natural.x, 1.0f - border.right / natural.x, 1.0f};
  // Taken from the full borders, not the shrunk ones, so a squeezed slice still shows its whole
  // part of the picture.
  const float vs[4] = {1.0f, 1.0f - border.bottom / natural.y, border.top / natural.y, 0.0f};
  // The sixteen corners the slices share, each placed once; the slices are gathered and handed
  // over at once: one command for the nine.
  Vec2 grid[4][4];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) grid[j][i] = map({xs[i], ys[j]});
  Vec2 slices[9][4];
  Rect uvs[9];
  int count = 0;
  for (int j = 0; j < 3; ++j) {
    // Rows and columns without extent, such as those of a zero border, are left out, so count may
    // end below nine.
    if (ys[j + 1] <= ys[j]) continue;
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i]) continue;
      Vec2* c = slices[count];
      c[0] = grid[j][i];
      c[1] = grid[j][i + 1];
      c[2] = grid[j + 1][i + 1];
      c[3] = grid[j + 1][i];
      // vs falls as ys rises, so the slice's upper edge, j + 1, gives the start of v, and the
      // difference is positive when the borders fit inside the picture.
      uvs[count] = Rect{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
      ++count;
    }
  }
  out.Quads(proto, count, slices, color, uvs);
}

// --- Text ---

void Text::SetText(std::string text) {
  // Setting the same value again costs neither a rebuild nor a redraw; the setters below keep the
  // same rule.
  if (text == _text) return;
  _text = std::move(text);
  _dirty = true;
  MarkDrawChanged();
}

void Text::SetFontSize(float size) {
  if (size == _fontSize) return;
  _fontSize = size;
  _dirty = true;
  MarkDrawChanged();
}

void Text::SetAlignment(TextAlign a) {
  if (a == _align) return;
  _align = a;
  _dirty = true;
  MarkDrawChanged();
}

void Text::SetShrinkToFit(bool on) {
  if (on == _shrinkToFit) return;
  _shrinkToFit = on;
  _dirty = true;
  MarkDrawChanged();
}

void Text::SetFitSample(std::string sample) {
  if (sample == _fitSample) return;
  _fitSample = std::move(sample);
  _dirty = true;
  MarkDrawChanged();
}

void Text::SetBold(bool on) {
  if (on == _bold) return;
  _bold = on;
  _dirty = true;
  MarkDrawChanged();
}

const std::vector<TextVertex>& Text::Geometry() const { return GeometryIn(GetNode().LocalRect()); }

// Reuses the stored triangles unless a setter marked them dirty, the rectangle's size changed or
// the rounded pixel size did (48 at scale 0.5 is 24). A label that merely moves across the screen
// is not laid out again. The returned reference is to the cache itself, so the next rebuild
// changes what it shows.
const std::vector<TextVertex>& Text::GeometryIn(const Rect& rect) const {
  const Node& node = GetNode();
  const float scale = std::fabs(node.WorldScale().x);
  const int pixelSize = static_cast<int>(std::lround(_fontSize * scale));
  if (!_dirty && rect.Size() == _builtSize && pixelSize == _builtPixelSize) return _geometry;

  // Cleared before the modifiers run, so one that calls MarkGeometryDirty from its callback gets
  // another rebuild at the next call instead of losing the request.
  _dirty = false;
  _builtSize = rect.Size();
  _builtPixelSize = pixelSize;
  _fontPixelSize = pixelSize > 0 ? pixelSize : 0;
  _geometry.clear();

  if (pixelSize >= 1 && scale > 0.0f && !_text.empty()) {
    FontSource& font = node.GetWorld().Font();
    std::vector<char32_t> codes;
    codes.reserve(_text.size());
    for (size_t i = 0; i < _text.size();) codes.push_back(NextCodePoint(_text, i));

    std::vector<char32_t> sample;
    if (_shrinkToFit)
      for (size_t i = 0; i < _fitSample.size();) sample.push_back(NextCodePoint(_fitSample, i));
    // Width in pixels of the longest line. The last line has no newline to close it, so the return
    // compares it once more.
    auto widestOf = [&](const std::vector<char32_t>& text, int px) {
      float best = 0.0f, line = 0.0f;
      for (char32_t c : text) {
        if (c == U'\n') {
          best = std::fmax(best, line);
          line = 0.0f;
          continue;
        }
        line += font.Glyph(c, px, _bold).advance;
      }
      return std::fmax(best, line);
    };
    auto widest = [&](int px) { return std::fmax(widestOf(codes, px), widestOf(sample, px)); };

    int px = pixelSize;
    if (_shrinkToFit) {
      const float available = rect.width * scale;
      // Half the size, rounded up: 48 may shrink to 24, and 25 to 13. Text still too wide at that
      // size is left to overflow.
      const int smallest = (pixelSize + 1) / 2 > 0 ? (pixelSize + 1) / 2 : 1;
      while (px > smallest && widest(px) > available) --px;
    }
    _fontPixelSize = px;

    // Font metrics are in screen pixels while the geometry is in local units, so each measure is
    // multiplied by this on its way into a position.
    const float toLocal = 1.0f / scale;
    const float ascent = font.Ascent(px, _bold);
    const float lineHeight = ascent + font.Descent(px, _bold);
    // One more than the newlines, so a trailing newline adds an empty last line that counts
    // towards the block's height.
    int lineCount = 1;
    for (char32_t c : codes)
      if (c == U'\n') ++lineCount;
    const float blockHeight = lineHeight * static_cast<float>(lineCount) * toLocal;

    // The upper alignments keep this value. With y up, a middle-aligned block 40 high around a
    // centre of 0 starts at 20.
    float top = rect.YMax();
    switch (_align) {
      case TextAlign::MiddleLeft: case TextAlign::MiddleCenter: case TextAlign::MiddleRight:
        top = rect.Center().y + blockHeight * 0.5f;
        break;
      case TextAlign::LowerLeft: case TextAlign::LowerCenter: case TextAlign::LowerRight:
        top = rect.y + blockHeight;
        break;
      default: break;
    }
    // Depends on TextAlign listing left, centre and right in that order for each row: LowerCenter
    // is 7, and 7 % 3 is 1.
    const int column = static_cast<int>(_align) % 3;  // 0 left, 1 centre, 2 right

    size_t lineStart = 0;
    for (int lineIndex = 0; lineIndex < lineCount; ++lineIndex) {
      size_t lineEnd = lineStart;
      float width = 0.0f;
      while (lineEnd < codes.size() && codes[lineEnd] != U'\n') width += font.Glyph(codes[lineEnd++], px, _bold).advance;
      width *= toLocal;
      float pen = rect.x;
      if (column == 1) pen = rect.Center().x - width * 0.5f;
      if (column == 2) pen = rect.XMax() - width;
      // The first baseline lies one ascent below the top, and each further line one line height
      // lower.
      const float baseline = top - (ascent + lineHeight * static_cast<float>(lineIndex)) * toLocal;
      for (size_t k = lineStart; k < lineEnd; ++k) {
        const GlyphInfo g = font.Glyph(codes[k], px, _bold);
        // A space adds no triangles but still moves the pen below.
        if (g.visible) {
          const float x0 = pen + g.minX * toLocal, x1 = pen + g.maxX * toLocal;
          const float y0 = baseline + g.minY * toLocal, y1 = baseline + g.maxY * toLocal;
          const TextVertex bl{{x0, y0}, {g.u0, g.v1}, Color::White()};
          const TextVertex br{{x1, y0}, {g.u1, g.v1}, Color::White()};
          const TextVertex tr{{x1, y1}, {g.u1, g.v0}, Color::White()};
          const TextVertex tl{{x0, y1}, {g.u0, g.v0}, Color::White()};
          // Six vertices for each visible glyph, in text order: two triangles that share the
          // diagonal from bl to tr.
          _geometry.insert(_geometry.end(), {bl, br, tr, bl, tr, tl});
        }
        pen += g.advance * toLocal;
      }
      // Steps over the newline. After the last line this is past the end, but the loop stops
      // before using it.
      lineStart = lineEnd + 1;
    }
  }

  // The modifiers (a label bent along an arc) see every rebuild, an empty one included.
  const auto& components = node.Components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->IsAlive() || !c->Enabled()) continue;
    if (auto* modifier = dynamic_cast<TextGeometryModifier*>(c)) modifier->ModifyTextGeometry(_geometry);
  }
  // The bounds of the glyphs where the modifiers left them, for the draw pass to cull on.
  _geometryMin = _geometryMax = Vec2{};
  if (!_geometry.empty()) {
    _geometryMin = _geometryMax = _geometry[0].position;
    for (const TextVertex& v : _geometry) {
      // NaN compares false both ways, so the minimum and maximum below would pass over one that
      // comes after the first vertex; it has to be caught here.
      const Vec2 p = v.position;
      // NaN keeps the label from ever being culled.
      if (p.x != p.x || p.y != p.y) {
        _geometryMin = _geometryMax = Vec2{NAN, NAN};
        break;
      }
      _geometryMin = {p.x < _geometryMin.x ? p.x : _geometryMin.x, p.y < _geometryMin.y ? p.y : _geometryMin.y};
      _geometryMax = {p.x > _geometryMax.x ? p.x : _geometryMax.x, p.y > _geometryMax.y ? p.y : _geometryMax.y};
    }
  }
  return _geometry;
}

void Text::Draw(DrawListBuilder& out) const {
  const Placement place(GetNode(), out);
  // The pass's rectangle is the node's LocalRect() worked out from the parent's: no walk to the root.
  const std::vector<TextVertex>& geometry = GeometryIn(place.rect);
  if (geometry.empty()) return;
  // The geometry has to be fetched before the visibility test, because the bounds tested belong to
  // the latest build.
  const Affine& map = place.map;
  // The glyphs' bounds mapped to the world hold every glyph (the map is affine): a label wholly
  // outside the window or its clip draws nothing.
  if (!out.MayShow(map.origin, map.ex, map.ey, _geometryMin, _geometryMax)) return;
  const Color color = Multiply(GetColor(), Tint());
  DrawCommand proto;
  proto.kind = DrawCommand::Kind::Glyphs;
  // The size GeometryIn settled on after any shrinking, the one the quads and atlas coordinates
  // were measured at; the unshrunk size would not match them.
  proto.fontPixelSize = _fontPixelSize;
  proto.bold = _bold;
  // A modifier that left a partial triangle at the end only loses that triangle.
  const int count = static_cast<int>(geometry.size()) / 3 * 3;
  const TextVertex* vertices = geometry.data();
  out.TrianglesFrom(proto, count, [&](int i) {
    const TextVertex& v = vertices[i];
    const Vec2 p = map(v.position);
    // Layout leaves the vertices white, so the label's colour comes through unchanged unless a
    // modifier recoloured them.
    return DrawVertex{p.x, p.y, Multiply(v.color, color), v.uv.x, v.uv.y};
  });
}

}  // namespace platform
