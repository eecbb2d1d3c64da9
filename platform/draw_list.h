#pragma once
// The draw list: what one frame shows, built from the tree after the frame's logic. Positions are
// window pixels with the origin at the top-left and y pointing down (what renderers expect).

#include <cstdint>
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

struct DrawList {
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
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
  const NodeFrame* FrameOf(const Node& node) const { return _frame.node == &node ? &_frame : nullptr; }
  void SetFrame(const NodeFrame& frame) { _frame = frame; }
  DrawListBuilder(DrawList& list, Vec2 windowSize);
  // A quad from four world-space corners (bottom-left, bottom-right, top-right, top-left).
  void Quad(const DrawCommand& proto, const Vec2 corners[4], Color color, Rect uv = {0, 0, 1, 1});
  // World-space triangles (three vertices each) with their colours and uvs.
  void Triangles(const DrawCommand& proto, const DrawVertex* worldVertices, int count);
  void PushClip(Rect worldRect);
  void PopClip();
  Vec2 WindowSize() const { return _window; }

 private:
  DrawCommand& Begin(const DrawCommand& proto);
  DrawList& _list;
  Vec2 _window;
  // Nested clip rectangles in window pixels; a fixed stack keeps drawing allocation-free (clips
  // nested deeper than its capacity are not applied).
  static constexpr int kMaxClipDepth = 16;
  Rect _clips[kMaxClipDepth];
  int _clipDepth = 0;
  NodeFrame _frame;
};

}  // namespace platform
