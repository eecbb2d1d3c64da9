#include "screens/templates/whole_cell_window.h"

#include <cmath>

#include "widgets/number_line_controller.h"

namespace game {

void WholeCellWindow::Fit() {
  const platform::Node* view = viewport.Get();
  if (!view) return;
  const float width = view->RectSize().x;
  float shown = width;
  const NumberLineController* line = cells.Get();
  const float s = line ? line->NumberScale() : 0.0f;
  if (s > 0.0f) {
    const float pitch = (NumberLineController::NumberSize + NumberLineController::Spacing) * s;
    // The cells whose whole width (gap after it included) fits; a hair of slack for rounding.
    const float whole = std::floor((width + NumberLineController::Spacing * s) / pitch + 1e-4f);
    if (whole >= 1.0f && whole * pitch < width) shown = whole * pitch;
  }
  platform::Node& node = GetNode();
  if (node.SizeDelta().x != shown) node.SetSizeDelta({shown, node.SizeDelta().y});
}

}  // namespace game
