#include "screens/templates/whole_cell_window.h"

#include "widgets/number.h"
#include "widgets/number_line_controller.h"

namespace game {

void WholeCellWindow::Cuts(float width, float& left, float& right) const {
  left = right = 0.0f;
  const NumberLineController* line = cells.Get();
  const platform::Node* area = line ? line->_numberArea.Get() : nullptr;
  if (!area) return;
  const float areaX = area->AnchoredPosition().x;
  for (const platform::Ref<Number>& ref : line->Numbers()) {
    const Number* cell = ref.Get();
    if (!cell) continue;
    const platform::Node& node = cell->GetNode();
    const float x0 = areaX + node.AnchoredPosition().x - node.Pivot().x * node.SizeDelta().x;
    const float x1 = x0 + node.SizeDelta().x;
    if (x0 < 0.0f && x1 > 0.0f) left = x1;                   // cut at the left end
    if (x0 < width && x1 > width) right = width - x0;        // cut at the right end
  }
}

void WholeCellWindow::Fit() {
  const platform::Node* view = viewport.Get();
  platform::Node* in = inner.Get();
  const NumberLineController* line = cells.Get();
  if (!view || !in) return;
  const float width = view->RectSize().x;
  // At rest when the cells did not move since the last frame.
  const platform::Node* area = line ? line->_numberArea.Get() : nullptr;
  const float contentX = area ? area->AnchoredPosition().x : 0.0f;
  const bool resting = _seen && contentX == _lastContentX;
  _seen = true;
  _lastContentX = contentX;
  _left = _right = 0.0f;
  if (resting) Cuts(width, _left, _right);
  platform::Node& outer = GetNode();
  // The outer clip keeps its right edge on the viewport's; the inner one its left edge.
  const platform::Vec2 outerSize{width - _left, outer.SizeDelta().y};
  if (outer.SizeDelta() != outerSize) outer.SetSizeDelta(outerSize);
  const platform::Vec2 innerSize{width - _right, in->SizeDelta().y};
  if (in->SizeDelta() != innerSize) in->SetSizeDelta(innerSize);
  const platform::Vec2 innerAt{-_right, 0.0f};
  if (in->AnchoredPosition() != innerAt) in->SetAnchoredPosition(innerAt);
}

}  // namespace game
