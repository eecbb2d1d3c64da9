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

// Two commands can share one run of indices when everything but the range agrees.
bool Mergeable(const DrawCommand& a, const DrawCommand& b) {
  return a.kind == b.kind && a.sprite == b.sprite && a.rasterWidth == b.rasterWidth &&
         a.rasterHeight == b.rasterHeight && a.fontPixelSize == b.fontPixelSize && a.bold == b.bold &&
         a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  return {x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
}

Vec2 RotateDegrees(Vec2 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * 3.14159265358979f / 180.0f;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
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
  const Vec2 cx = RotateDegrees({scale.x, 0.0f}, node.Rotation());
  const Vec2 cy = RotateDegrees({0.0f, scale.y}, node.Rotation());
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
    if (!c->IsAlive() || !c->Enabled()) continue;
    if (const auto* g = dynamic_cast<const Graphic*>(c)) {
      out.SetFrame(frame);  // a graphic may have drawn other nodes' geometry meanwhile
      g->Draw(out);
    } else if (dynamic_cast<const RectClip*>(c)) {
      clips = true;
    }
  }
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

DrawListBuilder::DrawListBuilder(DrawList& list, Vec2 windowSize) : _list(list), _window(windowSize) {}

DrawCommand& DrawListBuilder::Begin(const DrawCommand& proto) {
  DrawCommand cmd = proto;
  cmd.clipped = _clipDepth > 0;
  cmd.clip = cmd.clipped ? _clips[std::min(_clipDepth, kMaxClipDepth) - 1] : Rect{};
  cmd.firstIndex = static_cast<uint32_t>(_list.indices.size());
  cmd.indexCount = 0;
  if (!_list.commands.empty()) {
    DrawCommand& last = _list.commands.back();
    if (Mergeable(last, cmd) && last.firstIndex + last.indexCount == cmd.firstIndex) return last;
  }
  _list.commands.push_back(cmd);
  return _list.commands.back();
}

void DrawListBuilder::Quad(const DrawCommand& proto, const Vec2 corners[4], Color color, Rect uv) {
  DrawCommand& cmd = Begin(proto);
  const auto base = static_cast<uint32_t>(_list.vertices.size());
  // Corner order is bottom-left, bottom-right, top-right, top-left; texture v runs top-down.
  const float us[4] = {uv.x, uv.XMax(), uv.XMax(), uv.x};
  const float vs[4] = {uv.YMax(), uv.YMax(), uv.y, uv.y};
  // Grown once per quad and written in place: this runs for every picture of every frame.
  _list.vertices.resize(base + 4);
  DrawVertex* v = &_list.vertices[base];
  for (int i = 0; i < 4; ++i) v[i] = {corners[i].x, _window.y - corners[i].y, color, us[i], vs[i]};
  const size_t first = _list.indices.size();
  _list.indices.resize(first + 6);
  uint32_t* idx = &_list.indices[first];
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
  DrawCommand& cmd = Begin(proto);
  const auto base = static_cast<uint32_t>(_list.vertices.size());
  for (int i = 0; i < count; ++i) {
    DrawVertex v = worldVertices[i];
    v.y = _window.y - v.y;
    _list.vertices.push_back(v);
    _list.indices.push_back(base + static_cast<uint32_t>(i));
  }
  cmd.indexCount += static_cast<uint32_t>(count);
}

void DrawListBuilder::PushClip(Rect worldRect) {
  Rect window{worldRect.x, _window.y - worldRect.YMax(), worldRect.width, worldRect.height};
  if (_clipDepth > 0) window = Intersect(_clips[std::min(_clipDepth, kMaxClipDepth) - 1], window);
  if (_clipDepth < kMaxClipDepth) _clips[_clipDepth] = window;
  ++_clipDepth;
}

void DrawListBuilder::PopClip() {
  if (_clipDepth > 0) --_clipDepth;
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
