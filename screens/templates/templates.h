#pragma once
// Templates of the number widgets, and two helpers that build a whole number line and a whole
// number stack. Reference units (1920 × 1080 layout).
//
// Usage for screen builders:
// - NumberCell(row): one cell, 173 × kLineHeight (112), pivot centre. A white rounded cell with a
//   dark numeral fitted by NumeralFit (64 units tall where the cell allows, one size along its
//   line: the widest label of `row` decides), a highlight ring (inactive). Configures Number
//   (_button, _bgImage, _text, _highlight). Give it to NumberLineController::_numberTemplate.
// - Tile(n), n in 0..10: a tile kTileSize (150 × 150), pivot centre, anchors at the parent's
//   centre. Background "tile_<n>" (drawn whole until ToggleFit(true), then sliced), the numeral
//   (white or near-black, 64 units tall, NumeralFit) in the top 74 units, n icons below it on a
//   pale band (the icon area is stretched over the tile with insets 8, 8, 8, 74, so a tile laid
//   112 high shows 30-unit icons in one row; in the stack IconRows sets them in rows like dice),
//   left and right count badges inside the top corners (hidden until a count > 0), an empty label
//   where the numeral is, and the TileLook (a glow when it is the one to take, a grey veil when
//   it sleeps). Configures every DragButton field; the stack calls Initialize(false) on the tiles
//   it makes, a screen calls it on tiles it places itself.
// - NumberPlate(): the plate (a pseudo tile): kTileSize, pale plate, no numeral, the label (60 units)
//   at the centre, the icon row, the badges. Initialize(true), then PlaceDragButton it at once.
// - TutorialHand(): the hand, kHandSize (120 × 120), pivot (1, 1): the fingertip is the top-right
//   corner of the regular picture and the bottom-left corner of the mirrored one. Configures
//   TutorialHand (_image, _rect, both pictures).
// - Icon(): one icon, kIconSize square, an Image with no picture (SetCount fills it in).
// - Celebration(): a rectangle with a StarBurst whose stars are "icon_star" pictures 70 units
//   square; put it over everything and call Burst.
// - MakeNumberLine: a clipped scroll view (the viewport), its content area (pivot top-left, height
//   kLineHeight, a HorizontalLayoutGroup) and the NumberLineController with NumberCell(). Lay the
//   tile line the same way (scrollable or not) and give it the cell line's width with SetAreaWidth.
//   Tiles are placed kLineHeight tall, so make both lines kLineHeight high.
// - MakeNumberStack: the stack in a kStackSize rectangle: a lower row (slots 0..4) and an upper row
//   (slots 5..9), one Tile(numbers[k]) per slot, kStackPitch apart, centred in each row.

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/ref.h"
#include "screens/ui_kit.h"

namespace game {
class NumeralRow;
class NumberLineController;
class NumberStackControls;
}  // namespace game

namespace game::templates {

// The same sizes as the exercise screens' layout (screens/exercise_layout.h).
inline constexpr float kLineHeight = 112.0f;
inline constexpr platform::Vec2 kTileSize{150.0f, 150.0f};
// With its fingertip on a tile's middle the hand rests on that tile; only its cuff reaches the gap.
inline constexpr platform::Vec2 kHandSize{120.0f, 120.0f};
inline constexpr float kIconSize = 34.0f;
inline constexpr float kStackPitch = 172.0f;                  // slot to slot in a row
inline constexpr platform::Vec2 kStackSize{838.0f, 322.0f};   // both rows

// Every cell of a line fits its numeral to the widest label of `row` (may be empty).
platform::Template NumberCell(platform::Ref<NumeralRow> row = nullptr);
platform::Template Tile(int number);
platform::Template NumberPlate();
platform::Template TutorialHand();
platform::Template Icon();
platform::Template Celebration();

// A number line inside `parent` at `place` (the viewport's rectangle). Without scrollable the
// scroll view is left out (a fixed line; _scrollView stays empty).
NumberLineController& MakeNumberLine(platform::Node& parent, std::string name, const ui::Place& place,
                                     bool scrollable = true);
// A number stack inside `parent` at `place` (normally kStackSize): slot k carries Tile(numbers[k]);
// at most ten slots.
NumberStackControls& MakeNumberStack(platform::Node& parent, std::string name, const ui::Place& place,
                                     const std::vector<int>& numbers);

}  // namespace game::templates
