#include "platform/draw_list.h"

#include <algorithm>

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

void DrawNode(const Node& node, DrawListBuilder& out) {
  if (node.Destroyed() || !node.ActiveSelf()) return;
  bool clips = false;
  const auto& components = node.Components();
  for (size_t i = 0; i < components.size(); ++i) {
    const Component* c = components[i].get();
    if (!c->IsAlive() || !c->Enabled()) continue;
    if (const auto* g = dynamic_cast<const Graphic*>(c)) {
      g->Draw(out);
    } else if (dynamic_cast<const RectClip*>(c)) {
      clips = true;
    }
  }
  if (node.ChildCount() == 0) return;
  if (clips) out.PushClip(node.WorldRect());
  for (const auto& child : node.Children()) DrawNode(*child, out);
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
  for (int i = 0; i < 4; ++i)
    _list.vertices.push_back({corners[i].x, _window.y - corners[i].y, color, us[i], vs[i]});
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) _list.indices.push_back(base + k);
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
  for (const auto& root : _roots) DrawNode(*root, builder);
}

}  // namespace platform
