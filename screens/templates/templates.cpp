#include "screens/templates/templates.h"

#include <algorithm>
#include <string>

#include "platform/graphic.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "screens/templates/icon_rows.h"
#include "screens/templates/numeral_fit.h"
#include "screens/templates/numeral_row.h"
#include "screens/templates/whole_cell_window.h"
#include "screens/theme.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/star_burst.h"
#include "widgets/tile_look.h"
#include "widgets/tutorial_hand.h"

namespace game::templates {

using platform::Color;
using platform::Image;
using platform::Node;
using platform::Text;
using platform::Vec2;
using ui::Place;

namespace {

// Insets of a tile's icon area (left, bottom, right, top): the numeral keeps the top 74 units, which
// hold it 64 tall; a tile laid 112 high keeps a 30-unit row of icons under it.
constexpr float kIconInsetSide = 8.0f;
constexpr float kIconInsetBottom = 8.0f;
constexpr float kIconInsetTop = 74.0f;
constexpr float kBadgeSize = 40.0f;
// A sleeping tile's veil: grey, so that it takes the colour out as it dims.
constexpr Color kVeil = Color(0.55f, 0.57f, 0.61f, 0.6f);
constexpr Color kGlow = Color::Hex(0xFFC83D);

// An icon: an image `width` × `side` that draws the chosen picture square at its centre.
platform::Template IconOf(float width, float side) {
  return [width, side](Node& parent) -> Node& {
    Image& image = ui::MakeImage(parent, "Icon", Place::At({0.5f, 0.5f}, {}, {width, side}), "");
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(false);
    return image.GetNode();
  };
}


// A count badge at a top corner of the tile; returns its text.
Text& MakeBadge(Node& tile, std::string name, bool left, std::string_view picture) {
  // Inside the tile's top corner: a tile line clips what lies outside its tiles.
  const Vec2 anchor{left ? 0.0f : 1.0f, 1.0f};
  const float inset = kBadgeSize * 0.5f + 4.0f;
  Image& badge = ui::MakeImage(tile, std::move(name),
                               Place::At(anchor, {left ? inset : -inset, -inset}, {kBadgeSize, kBadgeSize}), picture);
  badge.SetRaycastTarget(false);
  Text& text = ui::MakeLabel(badge.GetNode(), "Text", Place::Fill(4, 5, 4, 3), "0", 26.0f, Color::White());
  text.SetBold(true);
  text.SetShrinkToFit(true);
  return text;
}

// What a tile and the plate share: badges, label, icon row and the DragButton wiring.
// The look of a tile in the stack: the glow that invites, the veil of a sleeping tile, and what
// fades with the tile.
void AddTileLook(Node& root, Image* band, std::initializer_list<Node*> badges) {
  Image& glow = ui::MakeImage(root, "Glow", Place::Fill(-12, -12, -12, -12), "tile_glow", kGlow);
  glow.SetType(platform::ImageType::Sliced);
  glow.SetRaycastTarget(false);
  glow.GetNode().SetSiblingIndex(0);  // under the numeral: only its halo shows around the tile
  glow.GetNode().SetActive(false);
  // Last, over everything on the tile, icons too.
  Image& veil = ui::MakeImage(root, "SleepVeil", Place::Fill(), "tile_veil", kVeil);
  veil.SetType(platform::ImageType::Sliced);
  veil.SetRaycastTarget(false);
  veil.GetNode().SetActive(false);
  TileLook& look = root.AddComponent<TileLook>();
  look.veil = veil;
  look.glow = glow;
  if (band) look.followers.emplace_back(band);
  std::vector<platform::Graphic*> parts;
  for (Node* badge : badges) badge->GetComponentsInChildren(parts, true);
  for (platform::Graphic* g : parts) look.followers.emplace_back(g);
}

DragButton& BuildTileBody(Node& root, Image& background, int icons, Color ink, bool withNumeral, int number) {
  DragButton& button = root.AddComponent<DragButton>();
  if (withNumeral) {
    Place numeralPlace;
    numeralPlace.anchorMin = {0.0f, 1.0f};
    numeralPlace.anchorMax = {1.0f, 1.0f};
    numeralPlace.pivot = {0.5f, 1.0f};
    // Clear of the face's top edge (2 units below the picture's top, with the outline of 1).
    numeralPlace.position = {0.0f, -5.0f};
    numeralPlace.size = {-12.0f, kIconInsetTop - 4.0f};
    Text& numeral = ui::MakeLabel(root, "Numeral", numeralPlace, std::to_string(number), 64.0f, ink);
    numeral.SetBold(true);
    NumeralFit& fit = numeral.GetNode().AddComponent<NumeralFit>();
    fit.padding = {4.0f, 2.0f};
    button._transparency.emplace_back(&numeral);
  }
  // The label sits where the numeral is, anchored at the tile's horizontal centre (MoveNumber
  // slides it from there).
  Place labelPlace = Place::At({0.5f, 1.0f}, {0.0f, 0.0f}, {150.0f, kIconInsetTop}, {0.5f, 1.0f});
  Text& label = ui::MakeLabel(root, "Label", labelPlace, "", withNumeral ? 64.0f : 60.0f, ink);
  label.SetBold(true);

  Image* band = nullptr;
  if (icons > 0) {
    // A pale band under the icons keeps them readable on every tile colour (yellow stars on 5).
    band = &ui::MakeImage(root, "IconBand",
                          Place::Fill(kIconInsetSide - 3.0f, kIconInsetBottom - 3.0f, kIconInsetSide - 3.0f,
                                      kIconInsetTop + 1.0f),
                          "tile_band");
    band->SetType(platform::ImageType::Sliced);
    band->SetRaycastTarget(false);
  }
  Node& iconsArea = ui::MakeRect(root, "Icons", Place::Fill(kIconInsetSide, kIconInsetBottom, kIconInsetSide, kIconInsetTop));
  auto& layout = iconsArea.AddComponent<platform::HorizontalLayoutGroup>();
  layout.SetSpacing(0.0f);
  layout.childAlignment = platform::VerticalAlign::Middle;
  button._iconTemplate = IconOf(kIconSize, kIconSize);
  for (int i = 0; i < icons; ++i) {
    Node& icon = button._iconTemplate(iconsArea);
    button._icons.emplace_back(icon.GetComponent<Image>());
  }
  // In the stack the icons stand in rows like dice; laid on a line, the row above takes over.
  if (withNumeral) iconsArea.AddComponent<IconRows>().row = layout;

  Text& left = MakeBadge(root, "CountLeft", true, "badge_left");
  Text& right = MakeBadge(root, "CountRight", false, "badge_right");
  left.GetNode().Parent()->SetActive(false);
  right.GetNode().Parent()->SetActive(false);

  button._countText = left;
  button._count = left.GetNode().Parent();
  button._countTextRight = right;
  button._countRight = right.GetNode().Parent();
  button._labelText = label;
  button._labelRect = label.GetNode();
  button._iconsArea = iconsArea;
  button._iconsParent = iconsArea;
  button._iconsAreaLayout = layout;
  button._transparency.emplace_back(&background);
  button._transparency.emplace_back(&label);
  if (withNumeral) AddTileLook(root, band, {left.GetNode().Parent(), right.GetNode().Parent()});
  return button;
}

}  // namespace

platform::Template NumberCell(platform::Ref<NumeralRow> row) {
  return [row](Node& parent) -> Node& {
    Image& background = ui::MakeImage(parent, "Cell", Place::At({0.5f, 0.5f}, {}, {173.0f, kLineHeight}), "cell_bg");
    background.SetType(platform::ImageType::Sliced);
    Node& cell = background.GetNode();
    auto& button = cell.AddComponent<platform::Button>();
    button.targetGraphic = &background;

    Image& highlight = ui::MakeImage(cell, "Highlight", Place::Fill(-6, -6, -6, -6), "cell_highlight");
    highlight.SetType(platform::ImageType::Sliced);
    highlight.SetRaycastTarget(false);
    highlight.GetNode().SetActive(false);

    // Over the cell's white face (its picture keeps a shadow below it).
    Text& numeral = ui::MakeLabel(cell, "Numeral", Place::Fill(2, 7, 2, 2), "", 72.0f, theme::kInk);
    numeral.SetBold(true);
    NumeralFit& fit = numeral.GetNode().AddComponent<NumeralFit>();
    fit.padding = {2.0f, 6.0f};
    fit.narrowest = 0.7f;
    fit.row = row;

    Number& number = cell.AddComponent<Number>();
    number._button = button;
    number._bgImage = background;
    number._text = numeral;
    number._highlight = highlight.GetNode();
    return cell;
  };
}

platform::Template Tile(int number) {
  const int n = std::clamp(number, 0, 10);
  return [n](Node& parent) -> Node& {
    Image& background = ui::MakeImage(parent, "Tile_" + std::to_string(n), Place::At({0.5f, 0.5f}, {}, kTileSize),
                                      "tile_" + std::to_string(n));
    background.SetPreserveAspect(true);
    Node& root = background.GetNode();
    const Color colour = theme::kTileColors[n];
    DragButton& button = BuildTileBody(root, background, n, theme::NumeralColorOfTile(n), true, n);
    button._buttonColor = colour;
    return root;
  };
}

platform::Template NumberPlate() {
  return [](Node& parent) -> Node& {
    Image& background = ui::MakeImage(parent, "Plate", Place::At({0.5f, 0.5f}, {}, kTileSize), "plate_bg");
    background.SetType(platform::ImageType::Sliced);
    Node& root = background.GetNode();
    DragButton& button = BuildTileBody(root, background, 0, theme::kInk, false, 0);
    button._buttonColor = Color::Hex(0xEEF5FF);
    return root;
  };
}

platform::Template TutorialHand() {
  return [](Node& parent) -> Node& {
    Image& image = ui::MakeImage(parent, "TutorialHand", Place::At({0.5f, 0.5f}, {}, kHandSize, {1.0f, 1.0f}),
                                 "hand_regular");
    // The hand shows the way; it must never catch the child's finger.
    image.SetRaycastTarget(false);
    Node& node = image.GetNode();
    game::TutorialHand& hand = node.AddComponent<game::TutorialHand>();
    hand._image = image;
    hand._rect = node;
    hand._regularPicture = platform::FindSprite("hand_regular");
    hand._mirroredPicture = platform::FindSprite("hand_mirrored");
    return node;
  };
}

platform::Template Icon() { return IconOf(kIconSize, kIconSize); }

platform::Template Celebration() {
  return [](Node& parent) -> Node& {
    Node& node = ui::MakeRect(parent, "Celebration", Place::Fill());
    StarBurst& burst = node.AddComponent<StarBurst>();
    burst._starTemplate = [](Node& at) -> Node& {
      Image& star = ui::MakeImage(at, "CelebrationStar", Place::At({0.5f, 0.5f}, {}, {70.0f, 70.0f}), "icon_star");
      star.SetPreserveAspect(true);
      // Stars must never catch a finger meant for the refresh button.
      star.SetRaycastTarget(false);
      return star.GetNode();
    };
    return node;
  };
}

NumberLineController& MakeNumberLine(Node& parent, std::string name, const Place& place, bool scrollable) {
  platform::World& world = parent.GetWorld();
  // Every field is written before the components wake up.
  world.BeginConstruction();
  Image& window = ui::MakeImage(parent, std::move(name), place, "", Color::Clear());
  Node& viewport = window.GetNode();
  viewport.AddComponent<platform::RectClip>();
  // Between the viewport and the cells: two clips that hide a cut-off cell at either end (the
  // outer one keeps the viewport's right edge, the inner one its left edge).
  Place fromRight;
  fromRight.anchorMin = {1.0f, 0.0f};
  fromRight.anchorMax = {1.0f, 1.0f};
  fromRight.pivot = {1.0f, 0.5f};
  fromRight.size = {place.size.x, 0.0f};
  Node& cellWindow = ui::MakeRect(viewport, "Window", fromRight);
  cellWindow.AddComponent<platform::RectClip>();
  Node& rightClip = ui::MakeRect(cellWindow, "Cells", fromRight);
  rightClip.AddComponent<platform::RectClip>();
  Place areaPlace;
  areaPlace.anchorMin = {0.0f, 0.0f};
  areaPlace.anchorMax = {0.0f, 1.0f};
  areaPlace.pivot = {0.0f, 1.0f};
  areaPlace.position = {0.0f, 0.0f};
  areaPlace.size = {place.size.x, 0.0f};
  Node& area = ui::MakeRect(rightClip, "Area", areaPlace);
  auto& layout = area.AddComponent<platform::HorizontalLayoutGroup>();
  layout.childAlignment = platform::VerticalAlign::Middle;
  NumeralRow& numerals = area.AddComponent<NumeralRow>();
  platform::ScrollView* scroll = nullptr;
  if (scrollable) {
    scroll = &viewport.AddComponent<platform::ScrollView>();
    scroll->content = &area;
    scroll->viewport = &viewport;
  }
  auto& line = viewport.AddComponent<NumberLineController>();
  line._numberTemplate = NumberCell(numerals);
  line._numberArea = area;
  line._layout = layout;
  line._scrollView = scroll;
  line._viewPort = viewport;
  WholeCellWindow& fit = cellWindow.AddComponent<WholeCellWindow>();
  fit.cells = line;
  fit.viewport = viewport;
  fit.inner = rightClip;
  world.EndConstruction();
  return line;
}

NumberStackControls& MakeNumberStack(Node& parent, std::string name, const Place& place,
                                     const std::vector<int>& numbers) {
  platform::World& world = parent.GetWorld();
  world.BeginConstruction();
  Node& root = ui::MakeRect(parent, std::move(name), place);
  const float rowHeight = kTileSize.y;
  Node& lower = ui::MakeRect(root, "LowerStack", Place::At({0.5f, 0.0f}, {0.0f, rowHeight * 0.5f}, {kStackSize.x, rowHeight}));
  Node& upper = ui::MakeRect(root, "UpperStack", Place::At({0.5f, 1.0f}, {0.0f, -rowHeight * 0.5f}, {kStackSize.x, rowHeight}));
  auto& stack = root.AddComponent<NumberStackControls>();
  stack._lowerStack = lower;
  stack._upperStack = upper;
  const int slots = std::min(static_cast<int>(numbers.size()), NumberStackControls::kMaxSlots);
  for (int k = 0; k < slots; ++k) {
    const int rowStart = k < 5 ? 0 : 5;
    const int inRow = std::min(5, slots - rowStart);
    const float x = (static_cast<float>(k - rowStart) - static_cast<float>(inRow - 1) * 0.5f) * kStackPitch;
    platform::Template tile = Tile(numbers[static_cast<size_t>(k)]);
    Node& node = platform::Instantiate(tile, k < 5 ? lower : upper);
    node.SetAnchoredPosition({x, 0.0f});
    stack._numberTemplates.push_back(tile);
    stack._numbers.emplace_back(node.GetComponent<DragButton>());
  }
  world.EndConstruction();
  return stack;
}

}  // namespace game::templates
