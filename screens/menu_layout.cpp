#include "screens/menu_layout.h"

#include <algorithm>

namespace game {

void MenuLayout::Update() {
  if (GetNode().RectSize() != _arrangedFor) Arrange();
}

void MenuLayout::Arrange() {
  const platform::Vec2 size = GetNode().RectSize();
  _arrangedFor = size;
  const float width = size.x;
  float gridCentre = width * 0.5f;  // in the canvas, from its left edge
  if (platform::Node* grid = cards.Get()) {
    const float natural = grid->SizeDelta().x;
    const float room = std::max(1.0f, width - leftReserve - rightMargin);
    const float scale = std::min(1.0f, room / natural);
    gridCentre = leftReserve + room * 0.5f;
    grid->SetLocalScale(scale);
    grid->SetAnchoredPosition({gridCentre - width * 0.5f, grid->AnchoredPosition().y});
  }
  if (platform::Node* t = title.Get()) {
    // Over the cards when there is room, else as far right as the corner buttons allow.
    const float rightLimit = width - cornerReserve;
    const float room = std::max(1.0f, rightLimit - titleLeftReserve);
    const float scale = std::min(1.0f, room / titleVisibleWidth);
    const float half = titleVisibleWidth * scale * 0.5f;
    float centre = std::min(gridCentre, rightLimit - half);
    if (centre - half < titleLeftReserve) centre = titleLeftReserve + half;
    t->SetLocalScale(scale);
    t->SetAnchoredPosition({centre - width * 0.5f, t->AnchoredPosition().y});
  }
}

}  // namespace game
