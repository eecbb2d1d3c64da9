// WidgetGallery: the number widgets side by side, for looking at them together: a number line of
// 21 cells, a tile line with a tile laid over three cells, a plate line, the stack of the ten tiles
// with their icons, and the pointing hand in both of its pictures.
#include <vector>

#include "platform/world.h"
#include "screens/templates/templates.h"
#include "screens/theme.h"
#include "screens/ui_kit.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/number_utils.h"
#include "widgets/tutorial_hand.h"

namespace game {

using platform::Node;
using platform::Vec2;
using ui::Place;

void BuildWidgetGallery(platform::World& world) {
  Node& root = ui::MakeCanvasRoot(world, "WidgetGallery");
  ui::MakeImage(root, "Background", Place::Fill(), "", theme::kBackground).SetRaycastTarget(false);
  ui::MakeLabel(root, "Title", Place::At({0.5f, 1.0f}, {0, -50}, {1200, 80}), "Number Path · widgets", 48,
                theme::kInkSoft);

  const float width = 1780.0f;
  const Vec2 lineSize{width, templates::kLineHeight};
  auto linePlace = [&](float top) { return Place::At({0.5f, 1.0f}, {0, -top}, lineSize, {0.5f, 1.0f}); };

  NumberLineController& plateLine = templates::MakeNumberLine(root, "PlateLine", linePlace(110), false);
  NumberLineController& tileLine = templates::MakeNumberLine(root, "TileLine", linePlace(240), false);
  NumberLineController& numberLine = templates::MakeNumberLine(root, "NumberLine", linePlace(370), true);

  const int cells = 21;
  const float scale = 10.0f / cells;
  const float total = numberLine.SetNumbers(false, theme::kCell, scale, NumberUtils::GetNumberSeries(1, cells, true));
  tileLine.SetAreaWidth(total);
  plateLine.SetAreaWidth(total);
  if (Number* four = numberLine[4]) four->Highlight(true);
  numberLine.HideAllAfter(14);

  // A tile 3 laid over cells 1 to 3, as an accepted drop leaves it.
  Node& three = platform::Instantiate(templates::Tile(3), root);
  DragButton& tile = *three.GetComponent<DragButton>();
  tile.Initialize(false);
  tile.ToggleFit(true);
  tileLine.PlaceDragButton(tile, 3.0f / cells, 1.0f / cells, nullptr, true);
  // A tile 5 right after it, covering cells 4 to 8.
  Node& five = platform::Instantiate(templates::Tile(5), root);
  DragButton& second = *five.GetComponent<DragButton>();
  second.Initialize(false);
  second.ToggleFit(true);
  tileLine.PlaceDragButton(second, 5.0f / cells, 4.0f / cells, nullptr, true);
  second.CountRight(2);

  // The plate over cells 1 to 8 with its icons, the last five faded, its label in the middle of
  // the first three cells.
  Node& plateNode = platform::Instantiate(templates::NumberPlate(), root);
  DragButton& plate = *plateNode.GetComponent<DragButton>();
  plate.Initialize(true);
  plateLine.PlaceDragButton(plate, 8.0f / cells, 1.0f / cells, nullptr, true, 8);
  plate.Label("3");
  plate.SetIconTransparency(3);

  std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  NumberStackControls& stack = templates::MakeNumberStack(
      root, "NumberStack", Place::At({0.0f, 0.0f}, {60, 50}, templates::kStackSize, {0.0f, 0.0f}), numbers);
  for (const auto& slot : stack._numbers)
    if (slot) slot->Initialize(false);

  // A zero tile on its own beside the stack.
  Node& zero = platform::Instantiate(templates::Tile(0), root);
  zero.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  zero.SetAnchoredPosition({1000, 110});
  zero.GetComponent<DragButton>()->Initialize(false);

  // The hand in both pictures: the regular one under a cell, the mirrored one above a tile.
  // The regular one points up at cell 12, the mirrored one down at the zero tile. Positions are
  // laid out from the reference layout: world rectangles are not final while a screen is built.
  const float cellCentre = (1920.0f - width) * 0.5f + (12.0f * 178.0f + 86.5f) * scale;
  const float lineBottom = 1080.0f - 370.0f - templates::kLineHeight;
  Node& handNode = platform::Instantiate(templates::TutorialHand(), root);
  handNode.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  handNode.SetAnchoredPosition({cellCentre, lineBottom + 24.0f});
  Node& mirroredNode = platform::Instantiate(templates::TutorialHand(), root);
  mirroredNode.GetComponent<TutorialHand>()->Mirrored(true);
  mirroredNode.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  mirroredNode.SetAnchoredPosition({1000.0f + templates::kTileSize.x * 0.5f - 30.0f,
                                    110.0f + templates::kTileSize.y * 0.5f - 30.0f});
}

}  // namespace game
