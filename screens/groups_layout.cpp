#include "screens/groups_layout.h"

#include "platform/sprite.h"
#include "screens/templates/templates.h"
#include "screens/theme.h"
#include "widgets/number_line_binder.h"
#include "widgets/number_line_controller.h"
#include "widgets/slide_in.h"

namespace game {

using namespace platform;
using ui::Place;

namespace {
constexpr float kRowY = 884.0f;           // the operand row
constexpr float kNumberLineY = 748.0f;    // the cells
constexpr float kTileLineY = 609.0f;      // the laid tiles, right under the cells
constexpr float kBadgeRoom = 24.0f;       // above the laid tiles, so that their badges are not cut
constexpr float kFieldY = 450.0f;
constexpr float kFieldHeight = 160.0f;
constexpr float kStackY = 196.0f;
constexpr float kArrowSize = 150.0f;
constexpr Vec2 kRemainderSize{360.0f, 124.0f};
constexpr float kWideResultExtra = 70.0f;  // "Undefined" / "Tanımsız" fit at half the numeral size
}  // namespace

GroupScreen BuildGroupScreen(ExerciseLayout& layout, const GroupScreenOptions& options) {
  using namespace exercise_layout;
  GroupScreen parts;

  parts.topBar = &layout.AddTopBar(options.title);

  // On the stage, which shrinks to fit 4:3 tablets and short wide phones alike.
  parts.board = &layout.AddStagePiece("Board", Place::Fill(), {-1920, 0}, 0.1f);
  if (!options.equation.empty()) {
    // With a remainder display the row moves left to make room for it.
    const float rowX = options.remainderDisplay ? -230.0f : 0.0f;
    parts.equation = layout.AddEquation(*parts.board, Place::At({0.5f, 0}, {rowX, kRowY}, {1100, 124}), options.equation);
    if (options.wideResult && !parts.equation.empty()) {
      // The result's card grows to the right, keeping its left edge.
      if (Node* card = parts.equation.back()->GetNode().Parent()) {
        card->SetSizeDelta(card->SizeDelta() + Vec2{kWideResultExtra, 0});
        card->SetAnchoredPosition(card->AnchoredPosition() + Vec2{kWideResultExtra * 0.5f, 0});
      }
    }
  }
  if (options.remainderDisplay) {
    Image& card = ui::MakeImage(*parts.board, "RemainderDisplay",
                                Place::At({0.5f, 0}, {400, kRowY}, kRemainderSize), "exercise_card");
    card.SetType(ImageType::Sliced);
    card.SetRaycastTarget(false);
    Node& display = card.GetNode();
    layout.AddCaption(display, "RemainderCaption", Place::At({0, 0.5f}, {20, 0}, {220, 90}, {0, 0.5f}),
                      {"Kalan", "Remainder"}, 48.0f);
    Text& value = ui::MakeLabel(display, "Reminder", Place::At({1, 0.5f}, {-70, 0}, {120, 100}), "", 84.0f, theme::kInk);
    value.SetBold(true);
    value.SetShrinkToFit(true);
    parts.reminder = &value;
    SlideIn& slide = display.AddComponent<SlideIn>();
    // Waits off the right edge until the division is complete.
    slide.offset = {1400, 0};
    slide.duration = 0.6f;
    slide.hideAtStart = true;
    slide.easing = Ease::OutBack;
    parts.reminderHandle = &slide;
  }
  parts.numberLine = layout.AddNumberLine(*parts.board, "NumberLine",
                                          Place::At({0.5f, 0}, {0, kNumberLineY}, {kLineViewportWidth, kLineHeight}));
  // The tile line's window reaches a little higher than its tiles: the group badges stand out over
  // the tiles' top corners.
  parts.tileLine = layout.AddTileLine(
      *parts.board, "TileLine",
      Place::At({0.5f, 0}, {0, kTileLineY + kBadgeRoom * 0.5f}, {kLineViewportWidth, kLineHeight + kBadgeRoom}), true);
  parts.tileLine.area->SetSizeDelta({parts.tileLine.area->SizeDelta().x, -kBadgeRoom});
  parts.tileLine.area->SetAnchoredPosition({parts.tileLine.area->AnchoredPosition().x, -kBadgeRoom});
  // The window itself takes no touches, so the cells above it stay pressable to their edge.
  if (auto* window = parts.tileLine.viewport->GetComponent<Image>()) window->SetRaycastTarget(false);
  // The laid tiles stay under their cells whichever line moves.
  NumberLineBinder& binder = parts.board->CreateChild("LineBinder").AddComponent<NumberLineBinder>();
  binder._numberLines = {parts.numberLine.controller, parts.tileLine.controller};
  parts.binder = &binder;

  parts.tray = &layout.AddStagePiece("Tray", Place::Fill(), {0, -700}, 0.25f);
  parts.field = layout.AddDropField(*parts.tray, "Field",
                                    Place::At({0.5f, 0}, {0, kFieldY}, {kLineViewportWidth * kLineScale, kFieldHeight}),
                                    {"Sayıyı buraya sürükle", "Drag a number here"});
  parts.stack = layout.AddNumberStack(*parts.tray, Place::At({0.5f, 0}, {0, kStackY}, templates::kStackSize), 10);
  if (options.zeroTile) {
    const float lowerRowY = kStackY - templates::kStackSize.y * 0.5f + templates::kTileSize.y * 0.5f + 10.0f;
    parts.zeroTile = &layout.AddLooseTile(*parts.tray, "ZeroTile", 0,
                                          Place::At({0.5f, 0}, {560, lowerRowY}, templates::kTileSize));
  }
  parts.leftArrow = &ui::MakeButton(*parts.tray, "LeftArrow", Place::At({0, 0}, {130, kStackY}, {kArrowSize, kArrowSize}),
                                    "arrow_left");
  parts.rightArrow = &ui::MakeButton(*parts.tray, "RightArrow", Place::At({1, 0}, {-130, kStackY}, {kArrowSize, kArrowSize}),
                                     "arrow_right");
  return parts;
}

}  // namespace game
