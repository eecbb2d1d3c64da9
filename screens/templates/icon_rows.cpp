/*
 * Each frame the icons go either to the tile's own layout group, when the tile lies on a line, or
 * to the arithmetic in Arrange. Arrange records the count and area size it worked for, and Update
 * calls it again only when one of them differs.
 */
#include "screens/templates/icon_rows.h"

#include <algorithm>
#include <vector>

#include "platform/node.h"
#include "widgets/tile_look.h"

namespace game {

namespace {

// Must filter exactly as LiveIcons does: a differing count would make Update rearrange every
// frame.
int CountLiveIcons(const platform::Node& area) {
  int n = 0;
  for (const auto& child : area.Children())
    if (!child->Destroyed() && child->ActiveSelf()) ++n;
  return n;
}

std::vector<platform::Node*> LiveIcons(platform::Node& area) {
  std::vector<platform::Node*> icons;
  for (const auto& child : area.Children())
    if (!child->Destroyed() && child->ActiveSelf()) icons.push_back(child.get());
  return icons;
}

}  // namespace

void IconRows::Update() {
  platform::Node& area = GetNode();
  const platform::Node* tile = area.Parent();
  platform::HorizontalLayoutGroup* layout = row.Get();
  if (!tile) return;
  if (LiesOnALine(*tile)) {
    if (layout && !layout->Enabled()) {
      layout->SetEnabled(true);
      layout->Rebuild();
    }
    // No real count is -1, so leaving the line forces a new arrangement over the group's
    // positions.
    _arrangedCount = -1;
    return;
  }
  if (layout && layout->Enabled()) layout->SetEnabled(false);
  const int count = CountLiveIcons(area);
  if (count != _arrangedCount || area.RectSize() != _arrangedSize) Arrange();
}

void IconRows::Arrange() {
  platform::Node& area = GetNode();
  const std::vector<platform::Node*> icons = LiveIcons(area);
  const platform::Vec2 room = area.RectSize();
  // Recorded before the empty return, so an empty area isn't arranged again each frame.
  _arrangedCount = static_cast<int>(icons.size());
  _arrangedSize = room;
  if (icons.empty()) return;
  const int n = static_cast<int>(icons.size());
  const int rows = n > 5 ? 2 : 1;
  const int upper = rows == 1 ? n : (n + 1) / 2;  // the upper row takes the odd one
  const float byWidth = (room.x - gap * static_cast<float>(upper - 1)) / static_cast<float>(upper);
  const float byHeight = (room.y - gap * static_cast<float>(rows - 1)) / static_cast<float>(rows);
  // Seven icons in a 200 by 60 area with gap 3: width allows 47.75, height 28.5, so side is 28.5.
  const float side = std::max(1.0f, std::min({largest, byWidth, byHeight}));
  for (int i = 0; i < n; ++i) {
    const bool top = rows == 1 || i < upper;
    const int inRow = top ? upper : n - upper;
    const int k = top ? i : i - upper;
    // Centres each row on its own: at a step of 31.5, three icons sit at -31.5, 0 and 31.5.
    const float x = (static_cast<float>(k) - static_cast<float>(inRow - 1) * 0.5f) * (side + gap);
    const float y = rows == 1 ? 0.0f : (top ? 0.5f : -0.5f) * (side + gap);
    platform::Node& icon = *icons[static_cast<size_t>(i)];
    icon.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    icon.SetPivot({0.5f, 0.5f});
    icon.SetSizeDelta({side, side});
    icon.SetAnchoredPosition({x, y});
  }
}

}  // namespace game
