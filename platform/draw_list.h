#pragma once
// The draw list: what one frame shows, built from the tree after the frame's logic. Positions are
// window pixels with the origin at the top-left and y pointing down (what renderers expect).

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/sprite.h"

namespace platform {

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

// Handed to Graphic::Draw: appends geometry in world units with the current clip applied.
class DrawListBuilder {
 public:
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
};

}  // namespace platform
