#include "platform/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/world.h"

namespace platform {

namespace {

bool SameVertex(const DrawVertex& a, const DrawVertex& b) {
  return a.x == b.x && a.y == b.y && a.color == b.color && a.u == b.u && a.v == b.v;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  return {x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
}

// The node's placement from its parent's, by the same rules as the node's own transform.
NodeFrame FrameFrom(const NodeFrame& parent, const Node& node) {
  NodeFrame f;
  f.node = &node;
  const Vec2 amin = node.AnchorMin(), amax = node.AnchorMax(), pivot = node.Pivot(), delta = node.SizeDelta();
  const Vec2 ps = parent.size;
  f.size = {ps.x * (amax.x - amin.x) + delta.x, ps.y * (amax.y - amin.y) + delta.y};
  f.rectMin = {-pivot.x * f.size.x, -pivot.y * f.size.y};
  const Vec2 reference{parent.rectMin.x + ps.x * Lerp(amin.x, amax.x, pivot.x),
                       parent.rectMin.y + ps.y * Lerp(amin.y, amax.y, pivot.y)};
  const Vec2 position = reference + node.AnchoredPosition();
  const Vec2 scale = node.LocalScale();
  // The scaled axes turned by the rotation (one sine and cosine for both; nothing to turn for
  // the upright nodes that nearly all are).
  Vec2 cx{scale.x, 0.0f}, cy{0.0f, scale.y};
  if (const float degrees = node.Rotation(); degrees != 0.0f) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    cx = {cx.x * c - cx.y * s, cx.x * s + cx.y * c};
    cy = {cy.x * c - cy.y * s, cy.x * s + cy.y * c};
  }
  f.origin = parent.ToWorld(position);
  f.ex = parent.ex * cx.x + parent.ey * cx.y;
  f.ey = parent.ex * cy.x + parent.ey * cy.y;
  f.scale = parent.scale.Scale(scale);
  return f;
}

Rect WorldBounds(const NodeFrame& f) {
  const Vec2 corners[4] = {f.ToWorld(f.rectMin), f.ToWorld({f.rectMin.x + f.size.x, f.rectMin.y}),
                           f.ToWorld(f.rectMin + f.size), f.ToWorld({f.rectMin.x, f.rectMin.y + f.size.y})};
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void DrawNode(const Node& node, const NodeFrame& parent, DrawListBuilder& out) {
  if (node.Destroyed() || !node.ActiveSelf()) return;
  const NodeFrame frame = FrameFrom(parent, node);
  bool clips = false;
  const auto& components = node.Components();
  for (size_t i = 0; i < components.size(); ++i) {
    const Component* c = components[i].get();
    // The role tag says what the component is without a cast; most components have none.
    if (!c->HasAnyRole() || !c->Enabled() || !c->IsAlive()) continue;
    if (c->HasRole(ComponentRole::Graphic)) {
      out.SetFrame(&frame);  // a graphic may have drawn other nodes' geometry meanwhile
      static_cast<const Graphic*>(c)->Draw(out);
    } else if (c->HasRole(ComponentRole::RectClip)) {
      clips = true;
    }
  }
  out.SetFrame(nullptr);  // `frame` ends with this call
  if (node.ChildCount() == 0) return;
  if (clips) out.PushClip(WorldBounds(frame));
  for (const auto& child : node.Children()) DrawNode(*child, frame, out);
  if (clips) out.PopClip();
}

}  // namespace

bool DrawList::SameAs(const DrawList& o) const {
  return windowSize == o.windowSize && commands == o.commands && indices == o.indices &&
         std::equal(vertices.begin(), vertices.end(), o.vertices.begin(), o.vertices.end(), SameVertex);
}

DrawListBuilder::DrawListBuilder(DrawList& list, Vec2 windowSize) : _list(list), _window(windowSize) {
  UpdateVisible();
}

void DrawListBuilder::UpdateVisible() {
  // Two pixels of margin: renderers round edges and glyph corners to whole pixels and cover a
  // clip with whole pixels, which can reach a pixel beyond the exact rectangle.
  constexpr float kMargin = 2.0f;
  constexpr float kFar = 3.0e38f;
  Box box{-kFar, -kFar, kFar, kFar};
  if (_window.x > 0.0f && _window.y > 0.0f) box = {0.0f, 0.0f, _window.x, _window.y};
  if (_clipDepth > 0) {
    // The clip in force is kept in window pixels (y down); back to world units (y up).
    const Rect& clip = _clips[std::min(_clipDepth, kMaxClipDepth) - 1];
    const float y0 = _window.y - clip.YMax(), y1 = _window.y - clip.y;
    box = {std::max(box.x0, clip.x), std::max(box.y0, y0), std::min(box.x1, clip.XMax()), std::min(box.y1, y1)};
  }
  _visible = {box.x0 - kMargin, box.y0 - kMargin, box.x1 + kMargin, box.y1 + kMargin};
}

DrawCommand& DrawListBuilder::Begin(const DrawCommand& proto) {
  const bool clipped = _clipDepth > 0;
  const Rect clip = clipped ? _clips[std::min(_clipDepth, kMaxClipDepth) - 1] : Rect{};
  const auto firstIndex = static_cast<uint32_t>(_list.indices.size());
  // Geometry that follows the last command with the same texture and clip joins it: one command
  // draws the same as two in a row.
  if (!_list.commands.empty()) {
    DrawCommand& last = _list.commands.back();
    if (last.firstIndex + last.indexCount == firstIndex && last.kind == proto.kind && last.sprite == proto.sprite &&
        last.rasterWidth == proto.rasterWidth && last.rasterHeight == proto.rasterHeight &&
        last.fontPixelSize == proto.fontPixelSize && last.bold == proto.bold && last.clipped == clipped &&
        (!clipped || last.clip == clip))
      return last;
  }
  DrawCommand& cmd = _list.commands.emplace_back(proto);
  cmd.clipped = clipped;
  cmd.clip = clip;
  cmd.firstIndex = firstIndex;
  cmd.indexCount = 0;
  return cmd;
}

void DrawListBuilder::Quad(const DrawCommand& proto, const Vec2 corners[4], Color color, Rect uv) {
  AppendQuad(Begin(proto), corners, color, uv);
}

void DrawListBuilder::Quads(const DrawCommand& proto, int count, const Vec2 (*corners)[4], Color color,
                            const Rect* uvs) {
  if (count <= 0) return;
  DrawCommand& cmd = Begin(proto);
  for (int i = 0; i < count; ++i) AppendQuad(cmd, corners[i], color, uvs[i]);
}

void DrawListBuilder::AppendQuad(DrawCommand& cmd, const Vec2 corners[4], Color color, const Rect& uv) {
  const auto base = static_cast<uint32_t>(_list.vertices.size());
  // Corner order is bottom-left, bottom-right, top-right, top-left; texture v runs top-down.
  // Written in place: this runs for every picture of every frame.
  const float u0 = uv.x, u1 = uv.XMax(), v0 = uv.y, v1 = uv.YMax();
  const float h = _window.y;
  DrawVertex* v = _list.vertices.Append(4);
  v[0] = {corners[0].x, h - corners[0].y, color, u0, v1};
  v[1] = {corners[1].x, h - corners[1].y, color, u1, v1};
  v[2] = {corners[2].x, h - corners[2].y, color, u1, v0};
  v[3] = {corners[3].x, h - corners[3].y, color, u0, v0};
  uint32_t* idx = _list.indices.Append(6);
  idx[0] = base;
  idx[1] = base + 1;
  idx[2] = base + 2;
  idx[3] = base;
  idx[4] = base + 2;
  idx[5] = base + 3;
  cmd.indexCount += 6;
}

void DrawListBuilder::Triangles(const DrawCommand& proto, const DrawVertex* worldVertices, int count) {
  if (count <= 0) return;
  TrianglesFrom(proto, count, [worldVertices](int i) { return worldVertices[i]; });
}

void DrawListBuilder::AppendTriangleIndices(DrawCommand& cmd, uint32_t base, int count) {
  uint32_t* idx = _list.indices.Append(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) idx[i] = base + static_cast<uint32_t>(i);
  cmd.indexCount += static_cast<uint32_t>(count);
}

void DrawListBuilder::PushClip(Rect worldRect) {
  Rect window{worldRect.x, _window.y - worldRect.YMax(), worldRect.width, worldRect.height};
  if (_clipDepth > 0) window = Intersect(_clips[std::min(_clipDepth, kMaxClipDepth) - 1], window);
  if (_clipDepth < kMaxClipDepth) _clips[_clipDepth] = window;
  ++_clipDepth;
  UpdateVisible();
}

void DrawListBuilder::PopClip() {
  if (_clipDepth > 0) --_clipDepth;
  UpdateVisible();
}

void World::BuildDrawList(DrawList& out) const {
  EnsureLayout();
  out.Clear();
  out.windowSize = _screenSize;
  DrawListBuilder builder(out, _screenSize);
  // Roots lie in the screen's rectangle, with its lower-left corner at the origin.
  NodeFrame screen;
  screen.size = _screenSize;
  for (const auto& root : _roots) DrawNode(*root, screen, builder);
}

}  // namespace platform
