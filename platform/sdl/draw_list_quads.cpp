/*
 * Reads a draw list's commands for a renderer: checks their indices, works out the pixels they may
 * touch, spots upright rectangles and compares commands. CommandIsValid has to pass first, since
 * CommandBounds, FindUprightQuad and SameCommand follow indices without checking them. The box
 * from CommandClip can be handed to CommandBounds to be narrowed to the vertices. Nothing here
 * keeps state, and the lists are only read.
 */
#include "platform/sdl/draw_list_quads.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

uint8_t Channel(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// The clamp keeps huge coordinates within int, with room for the margin CommandBounds adds;
// converting a float outside int's range is undefined.
int Floor(float v) { return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f))); }
int Ceil(float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8f, 1e8f))); }
int Round(float v) { return static_cast<int>(std::lround(std::clamp(v, -1e8f, 1e8f))); }

bool SameVertex(const DrawVertex& a, const DrawVertex& b) {
  return a.x == b.x && a.y == b.y && a.color == b.color && a.u == b.u && a.v == b.v;
}

}  // namespace

// Boxes that don't meet may give x1 below x0 or y1 below y0, which Empty() and Area() treat as
// nothing.
PixelBox PixelBox::Intersect(const PixelBox& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelBox PixelBox::Union(const PixelBox& o) const {
  // An empty box must not count: the default one at 0, 0 would drag the result to the corner.
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox UprightQuad::Pixels() const { return {Round(x0), Round(y0), Round(x1), Round(y1)}; }

Premultiplied Premultiply(const Color& c) {
  // Alpha is clamped before it weights the colour, and NaN counts as 0. Red 1 at alpha 0.5 gives
  // 127.5 + 0.5 = 128 for both r and a.
  const float a = !(c.a > 0.0f) ? 0.0f : (c.a > 1.0f ? 1.0f : c.a);
  return {Channel(c.r * a), Channel(c.g * a), Channel(c.b * a), Channel(a)};
}

bool CommandIsValid(const DrawList& list, const DrawCommand& command) {
  if (static_cast<size_t>(command.firstIndex) + command.indexCount > list.indices.size()) return false;
  const uint32_t* indices = list.indices.data() + command.firstIndex;
  const size_t vertices = list.vertices.size();
  for (uint32_t i = 0; i < command.indexCount; ++i)
    if (indices[i] >= vertices) return false;
  return true;
}

PixelBox CommandClip(const DrawCommand& command, int width, int height) {
  const PixelBox window{0, 0, width, height};
  if (!command.clipped) return window;
  const Rect& c = command.clip;
  // Rounds outwards so that partly covered pixels stay in: x = 10.25 with width 10 gives [10, 21).
  return window.Intersect({Floor(c.x), Floor(c.y), Ceil(c.x + c.width), Ceil(c.y + c.height)});
}

PixelBox CommandBounds(const DrawList& list, const DrawCommand& command, const PixelBox& clip) {
  if (command.indexCount == 0) return {};
  const uint32_t* indices = list.indices.data() + command.firstIndex;
  float x0 = list.vertices[indices[0]].x, x1 = x0, y0 = list.vertices[indices[0]].y, y1 = y0;
  for (uint32_t i = 1; i < command.indexCount; ++i) {
    const DrawVertex& v = list.vertices[indices[i]];
    x0 = std::fmin(x0, v.x), x1 = std::fmax(x1, v.x);
    y0 = std::fmin(y0, v.y), y1 = std::fmax(y1, v.y);
  }
  return clip.Intersect({Floor(x0) - 1, Floor(y0) - 1, Ceil(x1) + 1, Ceil(y1) + 1});
}

bool FindUprightQuad(const DrawList& list, const uint32_t* six, UprightQuad& r) {
  const DrawVertex* v[6];
  for (int i = 0; i < 6; ++i) v[i] = &list.vertices[six[i]];
  // The result is filled in as the checks go, so it holds leftovers when the answer is false.
  r.x0 = r.x1 = v[0]->x;
  r.y0 = r.y1 = v[0]->y;
  for (int i = 1; i < 6; ++i) {
    r.x0 = std::fmin(r.x0, v[i]->x), r.x1 = std::fmax(r.x1, v[i]->x);
    r.y0 = std::fmin(r.y0, v[i]->y), r.y1 = std::fmax(r.y1, v[i]->y);
  }
  // Written as negations so that NaN fails too, not just a zero size.
  if (!(r.x1 > r.x0) || !(r.y1 > r.y0)) return false;
  bool haveU0 = false, haveU1 = false, haveV0 = false, haveV1 = false;
  // Each edge's texture coordinate is read off its first corner and must agree at every other.
  auto edge = [](bool at, bool& have, float& edgeValue, float value) {
    if (!at) return true;
    if (have) return edgeValue == value;
    have = true;
    edgeValue = value;
    return true;
  };
  for (int i = 0; i < 6; ++i) {
    const DrawVertex& p = *v[i];
    if (!(p.color == v[0]->color)) return false;
    const bool left = p.x == r.x0, right = p.x == r.x1, top = p.y == r.y0, bottom = p.y == r.y1;
    if (!(left || right) || !(top || bottom)) return false;
    if (!edge(left, haveU0, r.u0, p.u) || !edge(right, haveU1, r.u1, p.u) || !edge(top, haveV0, r.v0, p.v) ||
        !edge(bottom, haveV1, r.v1, p.v))
      return false;
  }
  // Each triangle leaves out one corner, and the two leave out opposite ones.
  auto missing = [&](int first) {
    unsigned seen = 0;
    // Numbers the corners: bit 0 for right, bit 1 for bottom. Triangles on corners 0, 1, 3 and 0,
    // 3, 2 leave out 2 and 1, and 2 ^ 1 = 3 marks opposite ones.
    for (int i = first; i < first + 3; ++i) seen |= 1u << ((v[i]->x == r.x1 ? 1 : 0) + (v[i]->y == r.y1 ? 2 : 0));
    if (__builtin_popcount(seen) != 3) return -1;
    return __builtin_ctz(~seen & 15u);
  };
  const int m0 = missing(0), m1 = missing(3);
  r.color = v[0]->color;
  return m0 >= 0 && m1 >= 0 && (m0 ^ m1) == 3;
}

bool SameCommand(const DrawList& a, const DrawCommand& ca, const DrawList& b, const DrawCommand& cb) {
  // The clip counts only when it is used, and equal index counts keep the loop below within both
  // commands.
  if (ca.kind != cb.kind || ca.sprite != cb.sprite || ca.rasterWidth != cb.rasterWidth || ca.rasterHeight != cb.rasterHeight ||
      ca.fontPixelSize != cb.fontPixelSize || ca.bold != cb.bold || ca.indexCount != cb.indexCount || ca.clipped != cb.clipped ||
      (ca.clipped && !(ca.clip == cb.clip)))
    return false;
  const uint32_t* ia = a.indices.data() + ca.firstIndex;
  const uint32_t* ib = b.indices.data() + cb.firstIndex;
  for (uint32_t i = 0; i < ca.indexCount; ++i)
    if (!SameVertex(a.vertices[ia[i]], b.vertices[ib[i]])) return false;
  return true;
}

}  // namespace platform::sdl
