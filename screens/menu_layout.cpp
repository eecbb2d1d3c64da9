#include "screens/menu_layout.h"

#include <algorithm>

namespace game {

namespace {

// The canvas that a node of the menu lies in: the root with the menu's size.
platform::Vec2 CanvasSize(const platform::Node& node) {
  const platform::Node* n = &node;
  while (n->Parent()) n = n->Parent();
  return n->RectSize();
}

}  // namespace

void MenuLayout::Update() {
  if (GetNode().RectSize() != _arrangedFor) Arrange();
}

void MenuLayout::ArrangeCards(platform::Node& grid, platform::Vec2 size) {
  const platform::Vec2 natural = grid.SizeDelta();
  const float top = size.y - topReserve;
  const float roomX = std::max(1.0f, size.x - leftReserve - rightMargin);
  const float roomY = std::max(1.0f, top - bottomMargin);
  const float scale = std::min({1.0f, roomX / natural.x, roomY / natural.y});
  const float half = natural.y * scale * 0.5f;
  // Where the cards sit on a 16:9 screen, moved down or up only as far as the screen asks.
  float centreY = size.y * 0.5f - 62.0f;
  centreY = std::min(centreY, top - half);
  centreY = std::max(centreY, bottomMargin + half);
  // The lower row is three cards, centred: its right end must stay left of the quit control
  // when the grid comes down to it.
  const float gridCentreX = leftReserve + roomX * 0.5f;
  const float lowerRowRight = gridCentreX + natural.x * scale * (3.0f / 8.0f);
  if (centreY - half < quitReserve && lowerRowRight > size.x - quitReserve)
    centreY = std::min(top - half, quitReserve + half);
  grid.SetLocalScale(scale);
  grid.SetAnchoredPosition({gridCentreX - size.x * 0.5f, centreY - size.y * 0.5f});
}

void MenuLayout::Arrange() {
  const platform::Vec2 size = GetNode().RectSize();
  _arrangedFor = size;
  const float width = size.x;
  float gridCentre = width * 0.5f;  // in the canvas, from its left edge
  if (platform::Node* grid = cards.Get()) {
    ArrangeCards(*grid, size);
    gridCentre = grid->AnchoredPosition().x + width * 0.5f;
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

void PanelFit::Update() {
  if (CanvasSize(GetNode()) != _fittedFor) Fit();
}

void PanelFit::Fit() {
  const platform::Vec2 canvas = CanvasSize(GetNode());
  _fittedFor = canvas;
  if (canvas.x <= 0.0f || canvas.y <= 0.0f) return;
  const platform::Vec2 box = GetNode().SizeDelta();
  const float top = canvas.y - topReserve;
  const float roomY = std::max(1.0f, top - bottomMargin);
  const float roomX = std::max(1.0f, canvas.x - 2.0f * sideMargin);
  const float scale = std::min({1.0f, roomY / box.y, roomX / box.x});
  // Centred on the screen when that keeps it below the corner buttons, else just below them.
  const float half = box.y * scale * 0.5f;
  float centreY = canvas.y * 0.5f - 10.0f;
  centreY = std::min(centreY, top - half);
  centreY = std::max(centreY, bottomMargin + half);
  GetNode().SetLocalScale(scale);
  GetNode().SetAnchoredPosition({0.0f, centreY - canvas.y * 0.5f});
}

}  // namespace game
