#pragma once
// WholeCellWindow: the clipping window of a line, as wide as the whole cells that its line's
// viewport holds at the scale in force, from the viewport's left edge. A scale that does not share
// the viewport out into whole cells (ten of 101 cells at 100 / 101) would otherwise show a sliver
// of the next cell at the right edge. The window lies between the viewport (whose width the
// scrolling reckons with) and the line's content; it never grows past the viewport.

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

  // Sizes the window now.
  void Fit();

 protected:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }
};

}  // namespace game
