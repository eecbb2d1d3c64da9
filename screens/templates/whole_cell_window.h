#pragma once
// WholeCellWindow: keeps a resting line from showing a sliver of a cell at either end of its
// window. Ten of 101 cells at 100 / 101 leave the eleventh peeping in at the right at the start,
// and the line scrolled to its end leaves one peeping in at the left: while the line rests, the
// window is narrowed at each end to the whole cells in view; while it moves, it is the whole
// viewport. The window is two clips between the viewport (whose width the scrolling reckons with)
// and the line's content: the outer one cuts the left end, the inner one the right end, and the
// content keeps the viewport's own left edge, so nothing moves.

#include "platform/component.h"
#include "platform/node.h"
#include "platform/ref.h"

namespace game {

class NumberLineController;

class WholeCellWindow final : public platform::Component {
 public:
  // --- set on the screen ---
  platform::Ref<NumberLineController> cells;  // the line whose cells count (a tile line: its number line)
  platform::Ref<platform::Node> viewport;     // the viewport the window lies in
  platform::Ref<platform::Node> inner;        // the inner clip (this component's node is the outer)

  // Sizes the window now.
  void Fit();
  // How much of the viewport each end hides now, in the viewport's units.
  float LeftCut() const { return _left; }
  float RightCut() const { return _right; }

 protected:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Cuts(float width, float& left, float& right) const;
  float _left = 0.0f;
  float _right = 0.0f;
  float _lastContentX = 0.0f;
  bool _seen = false;
};

}  // namespace game
