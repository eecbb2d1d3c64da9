#pragma once
// The draw list: what one frame shows, built from the tree after the frame's logic. Positions are
// window pixels with the origin at the top-left and y pointing down (what renderers expect).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/sprite.h"

namespace platform {

class Node;

struct DrawVertex {
  float x, y;
  Color color;
  float u, v;
};

struct DrawCommand {
  enum class Kind { Solid, Picture, Glyphs } kind = Kind::Solid;
  const Sprite* sprite = nullptr;  // Picture: the SVG to rasterise
  int rasterWidth = 0;             // Picture: the pixel size to rasterise the SVG at
  int rasterHeight = 0;
  int fontPixelSize = 0;           // Glyphs: the atlas size
  bool bold = false;
  uint32_t firstIndex = 0;         // into DrawList::indices
  uint32_t indexCount = 0;
  bool clipped = false;
  Rect clip;                       // window pixels, top-left origin, when clipped
  bool operator==(const DrawCommand&) const = default;
};

// A growable array of plain values for the draw list's vertices and indices, which are rebuilt
// every frame: clearing keeps the storage, and appending writes in place without zero-filling
// first and with one room check for a whole quad or run of triangles. Reads like a vector.
template <class T>
class DrawBuffer {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  DrawBuffer() = default;
  DrawBuffer(const DrawBuffer& o) : _items(o.begin(), o.end()), _size(o._size) {}
  DrawBuffer(DrawBuffer&& o) noexcept : _items(std::move(o._items)), _size(o._size) { o._size = 0; }
  // Reuses this buffer's storage when it is big enough (no allocation).
  DrawBuffer& operator=(const DrawBuffer& o) {
    if (this == &o) return *this;
    if (_items.size() < o._size) _items.resize(o._size);
    std::copy(o.begin(), o.end(), _items.begin());
    _size = o._size;
    return *this;
  }
  DrawBuffer& operator=(DrawBuffer&& o) noexcept {
    _items = std::move(o._items);
    _size = o._size;
    o._size = 0;
    return *this;
  }

  size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  size_t capacity() const { return _items.size(); }
  T* data() { return _items.data(); }
  const T* data() const { return _items.data(); }
  T& operator[](size_t i) { return _items[i]; }
  const T& operator[](size_t i) const { return _items[i]; }
  T* begin() { return _items.data(); }
  T* end() { return _items.data() + _size; }
  const T* begin() const { return _items.data(); }
  const T* end() const { return _items.data() + _size; }
  T& back() { return _items[_size - 1]; }
  const T& back() const { return _items[_size - 1]; }
  bool operator==(const DrawBuffer& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

  void clear() { _size = 0; }
  void reserve(size_t n) {
    if (n > _items.size()) _items.resize(n);
  }
  void push_back(const T& value) { *Append(1) = value; }
  // Room for `n` more values at the end, for the caller to write every one of them.
  T* Append(size_t n) {
    if (_items.size() - _size < n) Grow(n);
    T* at = _items.data() + _size;
    _size += n;
    return at;
  }

 private:
  void Grow(size_t n) { _items.resize(std::max(_size + n, 2 * _items.size())); }
  std::vector<T> _items;  // the storage: its size is the buffer's capacity
  size_t _size = 0;
};

struct DrawList {
  DrawBuffer<DrawVertex> vertices;
  DrawBuffer<uint32_t> indices;
  std::vector<DrawCommand> commands;
  Vec2 windowSize;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  bool SameAs(const DrawList& o) const;
};

// Where a node lies, worked out by the draw pass from its parent's placement so that drawing a
// deep tree does not walk up to the root for every corner: local point p maps to the world point
// origin + ex * p.x + ey * p.y.
struct NodeFrame {
  const Node* node = nullptr;
  Vec2 origin{};
  Vec2 ex{1.0f, 0.0f};
  Vec2 ey{0.0f, 1.0f};
  Vec2 size{};     // the rectangle's width and height
  Vec2 rectMin{};  // its lower-left corner in local units (relative to the pivot)
  Vec2 scale{1.0f, 1.0f};  // the product of the local scales, as Node::WorldScale
  Vec2 ToWorld(Vec2 p) const { return origin + ex * p.x + ey * p.y; }
};

// Handed to Graphic::Draw: appends geometry in world units with the current clip applied.
class DrawListBuilder {
 public:
  // The placement of the node being drawn, when the pass knows it (else compute it from the node).
  const NodeFrame* FrameOf(const Node& node) const {
    return _frame && _frame->node == &node ? _frame : nullptr;
  }
  // The pass hands in the frame of the node whose graphics it draws next (nullptr: none); it
  // must outlive the drawing.
  void SetFrame(const NodeFrame* frame) { _frame = frame; }
  DrawListBuilder(DrawList& list, Vec2 windowSize);
  // A quad from four world-space corners (bottom-left, bottom-right, top-right, top-left).
  void Quad(const DrawCommand& proto, const Vec2 corners[4], Color color, Rect uv = {0, 0, 1, 1});
  // `count` quads of one colour and texture in a row, each as Quad takes it.
  void Quads(const DrawCommand& proto, int count, const Vec2 (*corners)[4], Color color, const Rect* uvs);
  // World-space triangles (three vertices each) with their colours and uvs.
  void Triangles(const DrawCommand& proto, const DrawVertex* worldVertices, int count);
  // The same with vertex i given by `worldVertexAt(i)`, written straight into the list.
  template <class F>
  void TrianglesFrom(const DrawCommand& proto, int count, F&& worldVertexAt) {
    if (count <= 0) return;
    DrawCommand& cmd = Begin(proto);
    const auto base = static_cast<uint32_t>(_list.vertices.size());
    DrawVertex* out = _list.vertices.Append(static_cast<size_t>(count));
    const float h = _window.y;
    for (int i = 0; i < count; ++i) {
      const DrawVertex w = worldVertexAt(i);
      out[i] = {w.x, h - w.y, w.color, w.u, w.v};
    }
    AppendTriangleIndices(cmd, base, count);
  }
  void PushClip(Rect worldRect);
  void PopClip();
  Vec2 WindowSize() const { return _window; }
  // False when the world-space box from `lo` to `hi` lies wholly outside the window or the clip
  // in force, so that nothing of it could show: a graphic skips its geometry then. A margin of
  // two pixels keeps whatever a renderer rounding edges to whole pixels could still touch; a box
  // with NaN in it, or a window of no size yet, is never culled.
  bool MayShow(Vec2 lo, Vec2 hi) const {
    return !(hi.x < _visible.x0 || lo.x > _visible.x1 || hi.y < _visible.y0 || lo.y > _visible.y1);
  }
  // The same for the local box from `localMin` to `localMax` placed in the world by the map
  // p -> origin + ex * p.x + ey * p.y (turned and scaled: its world bounds are what count).
  bool MayShow(Vec2 origin, Vec2 ex, Vec2 ey, Vec2 localMin, Vec2 localMax) const {
    const float mx = (localMin.x + localMax.x) * 0.5f, my = (localMin.y + localMax.y) * 0.5f;
    const float hx = (localMax.x - localMin.x) * 0.5f, hy = (localMax.y - localMin.y) * 0.5f;
    const Vec2 centre = origin + ex * mx + ey * my;
    // Half the extent of the mapped box along each world axis.
    const float rx = Abs(ex.x * hx) + Abs(ey.x * hy), ry = Abs(ex.y * hx) + Abs(ey.y * hy);
    return MayShow({centre.x - rx, centre.y - ry}, {centre.x + rx, centre.y + ry});
  }

 private:
  static float Abs(float v) { return v < 0.0f ? -v : v; }
  DrawCommand& Begin(const DrawCommand& proto);
  void AppendQuad(DrawCommand& cmd, const Vec2 corners[4], Color color, const Rect& uv);
  void AppendTriangleIndices(DrawCommand& cmd, uint32_t base, int count);
  void UpdateVisible();
  DrawList& _list;
  Vec2 _window;
  // Nested clip rectangles in window pixels; a fixed stack keeps drawing allocation-free (clips
  // nested deeper than its capacity are not applied).
  static constexpr int kMaxClipDepth = 16;
  Rect _clips[kMaxClipDepth];
  int _clipDepth = 0;
  // What may show, in world units (y up): the window and the clip in force, grown by the margin.
  struct Box {
    float x0, y0, x1, y1;
  } _visible{};
  const NodeFrame* _frame = nullptr;
};

}  // namespace platform
