/*
 * Builds the node tree of an exercise screen and remembers the parts that its controller will
 * need. Adding a line, stack, tile or field also records it in the layout, and the first line,
 * stack or field of its kind is the one Configure hands over. BuildStandardExercise makes the
 * calls in a fixed order: top bar, then the board with the operand row and lines, then the tray.
 * Configure belongs after all pieces, because it copies what is recorded by then and lays the
 * hand's layer on top.
 */
#include "screens/exercise_layout.h"

#include "exercises/frame/exercise_controls.h"
#include "platform/sprite.h"
#include "presentation/localized_text.h"
#include "screens/templates/numeral_fit.h"
#include "screens/templates/templates.h"
#include "screens/templates/whole_cell_window.h"
#include "screens/theme.h"
#include "shell/game_controller.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/slide_in.h"

namespace game {

using namespace platform;
using ui::Place;

namespace {

constexpr float kCardWidth = 150.0f;
constexpr float kCardHeight = 124.0f;
constexpr float kSignWidth = 84.0f;
constexpr float kPictureWidth = 124.0f;
constexpr float kEquationGap = 14.0f;
constexpr float kOperandFontSize = 84.0f;

// Keeps a reference-sized rectangle inside its parent: scaled down when the parent is narrower or
// lower than 1920 × 1080, never up.
class FitToParent final : public Component {
 protected:
  void Awake() override { Fit(); }
  // Fitting again on every update follows a parent that changes size while the screen is open.
  void Update() override { Fit(); }

 private:
  // Takes the smaller ratio of parent to reference size, capped at 1. A parent of 1440 × 1080
  // gives 0.75 by width and 1 by height, so the scale is 0.75; one of 2400 × 1080 stays at 1.
  void Fit() {
    const Node* parent = GetNode().Parent();
    if (!parent) return;
    const Vec2 room = parent->RectSize();
    float scale = 1.0f;
    // A side of zero or less is skipped, since its ratio would shrink the node to nothing or
    // mirror it.
    if (room.x > 0.0f && room.x / Canvas::kReferenceSize.x < scale) scale = room.x / Canvas::kReferenceSize.x;
    if (room.y > 0.0f && room.y / Canvas::kReferenceSize.y < scale) scale = room.y / Canvas::kReferenceSize.y;
    // Written only on a change, so a node that already fits is left alone.
    if (GetNode().LocalScale().x != scale) GetNode().SetLocalScale(scale);
  }
};

// Falls back to English when there is no GameController, so a screen can be built without one.
Language CurrentLanguage() {
  GameController* gameController = GameController::Instance();
  return gameController ? gameController->Language() : Language::EN;
}

}  // namespace

// Background is added before GameUI and so is drawn behind it. Stage has a fixed reference size
// and is scaled as a whole, while GameUI takes the real size of the screen.
ExerciseLayout::ExerciseLayout(World& world, std::string rootName) : _world(&world) {
  _root = &ui::MakeCanvasRoot(world, std::move(rootName));
  ui::MakeImage(*_root, "Background", Place::Fill(), "exercise_background", theme::kBackground)
      .SetRaycastTarget(false);
  _gameUI = &ui::MakeRect(*_root, "GameUI", Place::Fill());
  _stage = &ui::MakeRect(*_gameUI, "Stage", Place::At({0.5f, 0.5f}, {0, 0}, Canvas::kReferenceSize));
  _stage->AddComponent<FitToParent>();
}

// Parented to GameUI, so anchors follow the real screen edges; AddStagePiece differs only in its
// parent, where places are in reference units.
Node& ExerciseLayout::AddPiece(std::string name, const Place& place, Vec2 slideOffset, float delay, float duration) {
  return MakePiece(*_gameUI, std::move(name), place, slideOffset, delay, duration);
}

Node& ExerciseLayout::AddStagePiece(std::string name, const Place& place, Vec2 slideOffset, float delay,
                                    float duration) {
  return MakePiece(*_stage, std::move(name), place, slideOffset, delay, duration);
}

Node& ExerciseLayout::MakePiece(Node& parent, std::string name, const Place& place, Vec2 slideOffset, float delay,
                                float duration) {
  Node& piece = ui::MakeRect(parent, std::move(name), place);
  SlideIn& slide = piece.AddComponent<SlideIn>();
  slide.offset = slideOffset;
  slide.delay = delay;
  slide.duration = duration;
  slide.playAtStart = true;  // every piece slides in by itself, so no tutorial waits for ever
  slide.easing = Ease::OutCubic;
  // Compares end times, and >= lets the piece added later win a tie. In the standard arrangement
  // the top bar ends at 0.5, the board at 0.1 + 0.5 = 0.6 and the tray at 0.25 + 0.5 = 0.75, so
  // the tray's slide is kept.
  if (delay + duration >= _lastSlideEnd) {
    _lastSlideEnd = delay + duration;
    _lastSlide = &slide;
  }
  return piece;
}

// Shared by number lines and tile lines. The scale is applied here, so callers give the place in
// unscaled units: a width of 1780 is drawn 1780 × 1.05 = 1869 wide.
NumberLineParts ExerciseLayout::MakeLine(Node& parent, std::string name, const Place& place, bool scrollable) {
  NumberLineController& line = templates::MakeNumberLine(parent, std::move(name), place, scrollable);
  line.GetNode().SetLocalScale(exercise_layout::kLineScale);
  if (!scrollable && line._viewPort) {
    // Nothing scrolls out of view here, and a laid tile is seen on its whole way to the line.
    if (auto* clip = line._viewPort->GetComponent<RectClip>()) clip->SetEnabled(false);
    // Clips found through the Window node would still cut off a flying tile after the viewport's
    // own clip is disabled.
    std::vector<RectClip*> clips;
    if (Node* window = line._viewPort->FindChild("Window")) window->GetComponentsInChildren(clips, true);
    for (RectClip* clip : clips) clip->SetEnabled(false);
  }
  NumberLineParts parts;
  parts.controller = &line;
  parts.scrollView = line._scrollView.Get();
  parts.viewport = line._viewPort.Get();
  parts.area = line._numberArea.Get();
  return parts;
}

// Number lines are always built scrollable. Later ones are returned to the caller, but only the
// first is remembered for Configure.
NumberLineParts ExerciseLayout::AddNumberLine(Node& parent, std::string name, const Place& place) {
  NumberLineParts parts = MakeLine(parent, std::move(name), place, true);
  if (!_numberLine.controller) _numberLine = parts;
  return parts;
}

// Each tile line also goes into _tileLines, because Configure links all of them to the number
// line's cells, while only the first becomes the controller's _controls.
NumberLineParts ExerciseLayout::AddTileLine(Node& parent, std::string name, const Place& place, bool scrollable) {
  NumberLineParts parts = MakeLine(parent, std::move(name), place, scrollable);
  if (!_tileLine.controller) _tileLine = parts;
  _tileLines.push_back(parts);
  return parts;
}

StackParts ExerciseLayout::AddNumberStack(Node& parent, const Place& place, int count) {
  std::vector<int> numbers;
  // A count above kMaxSlots is cut to it, and a count of zero or less gives an empty list.
  for (int k = 1; k <= count && k <= NumberStackControls::kMaxSlots; ++k) numbers.push_back(k);
  NumberStackControls& stack = templates::MakeNumberStack(parent, "NumberStack", place, numbers);
  StackParts parts;
  parts.stack = &stack;
  for (const Ref<DragButton>& tile : stack._numbers) {
    // The returned list keeps an entry even for an empty reference, so that index and slot stay
    // matched; _tiles, which goes to the controller, takes only tiles that exist.
    parts.tiles.push_back(tile.Get());
    if (tile) _tiles.push_back(tile.Get());
  }
  // Only the first stack is recorded, though the tiles of every stack have joined _tiles above.
  if (!_stack.stack) _stack = parts;
  return parts;
}

DragButton& ExerciseLayout::AddLooseTile(Node& parent, std::string name, int number, const Place& place) {
  // The clone starts with the template's rectangle, so every part of the place is written over it
  // below. The template must carry a DragButton on its own node.
  Node& node = Instantiate(templates::Tile(number), parent);
  node.SetName(std::move(name));
  node.SetAnchors(place.anchorMin, place.anchorMax);
  node.SetPivot(place.pivot);
  node.SetSizeDelta(place.size);
  node.SetAnchoredPosition(place.position);
  DragButton* tile = node.GetComponent<DragButton>();
  _tiles.push_back(tile);
  return *tile;
}

DropFieldParts ExerciseLayout::AddDropField(Node& parent, std::string name, const Place& place, const Wording& hint) {
  Image& tray = ui::MakeImage(parent, std::move(name), place, "exercise_field");
  tray.SetType(ImageType::Sliced);
  // The field is drawn but takes no pointer hits: a tile released over it must receive its drop.
  tray.SetRaycastTarget(false);
  Node& node = tray.GetNode();
  // One wording is enough to get a caption; with both empty, no Hint node is made.
  if (!hint.english.empty() || !hint.turkish.empty()) {
    Text& caption = AddCaption(node, "Hint", Place::Fill(30, 20, 30, 20), hint, 46.0f);
    caption.SetColor(theme::kInkSoft.WithAlpha(0.55f));
  }
  // The box copies place.size, so the place needs a fixed size. With stretched anchors, as in the
  // top bar's place, the size is only a difference from the parent's.
  BoxCollider& box = node.AddComponent<BoxCollider>();
  box.size = place.size;
  DropFieldParts parts{&node, &box};
  if (!_field.node) _field = parts;
  return parts;
}

Text& ExerciseLayout::AddOperandLabel(Node& parent, std::string name, const Place& place) {
  // The card takes the name with "Card" added, so "Lhs" stays the name of the text itself. This
  // copy must come before the name is moved into the label.
  Image& card = ui::MakeImage(parent, name + "Card", place, "exercise_card");
  card.SetType(ImageType::Sliced);
  card.SetRaycastTarget(false);
  Text& text = ui::MakeLabel(card.GetNode(), std::move(name), Place::Fill(8, 6, 8, 6), "", kOperandFontSize, theme::kInk);
  text.SetBold(true);
  text.GetNode().AddComponent<NumeralFit>();
  return text;
}

// Places the items from left to right in two passes: the first sums the widths, the second sets
// each item's centre. Only operand texts enter the returned list, in item order.
std::vector<Text*> ExerciseLayout::AddEquation(Node& parent, const Place& place, const std::vector<EquationItem>& items) {
  Node& row = ui::MakeRect(parent, "Equation", place);
  // A picture goes before a sign, and an item with neither is an operand. The branches in the loop
  // below test in the same order; the two must agree or widths and nodes no longer match.
  auto widthOf = [](const EquationItem& item) {
    if (!item.picture.empty()) return kPictureWidth;
    return item.sign.empty() ? kCardWidth : kSignWidth;
  };
  float total = 0.0f;
  for (const EquationItem& item : items) total += widthOf(item);
  // There is one gap fewer than items. The check for an empty list matters because size() is
  // unsigned and 0 - 1 would wrap to a huge number.
  if (!items.empty()) total += kEquationGap * static_cast<float>(items.size() - 1);
  std::vector<Text*> operands;
  // Starts at the left edge of a row centred on 0. For the two-number addition the total is 3 ×
  // 150 + 2 × 84 + 4 × 14 = 674, so x starts at -337 and the first card's centre is at -262.
  float x = -total * 0.5f;
  for (const EquationItem& item : items) {
    const float w = widthOf(item);
    const Place at = Place::At({0.5f, 0.5f}, {x + w * 0.5f, 0.0f}, {w, kCardHeight});
    if (!item.picture.empty()) {
      Image& picture = ui::MakeImage(row, item.name, at, item.picture);
      picture.SetPreserveAspect(true);
      picture.SetRaycastTarget(false);
    } else if (!item.sign.empty()) {
      Text& sign = ui::MakeLabel(row, "Sign", at, item.sign, kOperandFontSize, theme::kInkSoft);
      sign.SetBold(true);
    } else {
      operands.push_back(&AddOperandLabel(row, item.name, at));
    }
    x += w + kEquationGap;
  }
  return operands;
}

Text& ExerciseLayout::AddCaption(Node& parent, std::string name, const Place& place, const Wording& wording,
                                 float fontSize) {
  // Gives the label its first text at once; the LocalizedText below holds both wordings for a
  // later change of language. Anything but Turkish shows English.
  const std::string& now = CurrentLanguage() == Language::TR ? wording.turkish : wording.english;
  Text& text = ui::MakeLabel(parent, std::move(name), place, now, fontSize, theme::kInk);
  text.SetBold(true);
  text.SetShrinkToFit(true);
  LocalizedText& localized = text.GetNode().AddComponent<LocalizedText>();
  localized._turkishText = wording.turkish;
  localized._englishText = wording.english;
  localized._localizedText = text;
  return text;
}

Text& ExerciseLayout::AddStepHint(Node& parent, std::string name, const Place& place,
                                  std::vector<StepHint::Words> steps, std::function<int()> step, float fontSize) {
  // Read before steps is moved into the hint below; with no steps the caption starts blank.
  const Wording first = steps.empty() ? Wording{} : Wording{steps.front().turkish, steps.front().english};
  Text& text = AddCaption(parent, std::move(name), place, first, fontSize);
  text.SetColor(theme::kInkSoft.WithAlpha(0.75f));
  StepHint& hint = text.GetNode().AddComponent<StepHint>();
  // AddCaption has already put the LocalizedText on this node, so the lookup finds it.
  hint._label = text.GetNode().GetComponent<LocalizedText>();
  hint._steps = std::move(steps);
  hint._step = std::move(step);
  return text;
}

Node& ExerciseLayout::AddTopBar(const Wording& title) {
  // The buttons keep to the screen's top corners and the title to its top, whatever the stage
  // under them does.
  Place barPlace;
  // Stretched along the parent's top edge: a width of 0 adds nothing to the parent's width, and
  // the pivot at the top lets the height of 200 hang down.
  barPlace.anchorMin = {0, 1};
  barPlace.anchorMax = {1, 1};
  barPlace.pivot = {0.5f, 1};
  barPlace.position = {0, 0};
  barPlace.size = {0, 200};
  // Starts 260 above its place, more than its height of 200, so it is out of view until it slides
  // in.
  Node& bar = AddPiece("TopBar", barPlace, {0, 260}, 0.0f);
  AddExitButton(bar);
  AddTutorialButton(bar);
  AddRefreshButton(bar);
  AddCaption(bar, "Title", Place::At({0.5f, 1}, {0, -62}, {1100, 90}), title, 54.0f);
  return bar;
}

Button& ExerciseLayout::AddExitButton(Node& parent) {
  using namespace exercise_layout;
  _exit = &ui::MakeButton(parent, "ExitButton", Place::At({0, 1}, {110, -100}, {kButtonSize, kButtonSize}), "button_exit");
  // The back keys (Escape, Backspace, a phone's Back) do what this button does.
  _world->AddBackControl(_exit->GetNode());
  return *_exit;
}

Button& ExerciseLayout::AddRefreshButton(Node& parent) {
  using namespace exercise_layout;
  _refresh = &ui::MakeButton(parent, "RefreshButton", Place::At({1, 1}, {-110, -100}, {kButtonSize, kButtonSize}),
                             "button_refresh");
  return *_refresh;
}

Button& ExerciseLayout::AddTutorialButton(Node& parent) {
  using namespace exercise_layout;
  // Stands 165 to the left of the refresh button; with a button size of 140 that leaves a gap of
  // 25.
  _tutorial = &ui::MakeButton(parent, "TutorialButton", Place::At({1, 1}, {-275, -100}, {kButtonSize, kButtonSize}),
                              "button_tutorial");
  return *_tutorial;
}

void ExerciseLayout::Configure(ExerciseControls& controls) {
  // Made on the first call only; pieces added to GameUI after that would be drawn over the hand.
  if (!_handLayer) {
    // Added last, so drawn above every piece; it takes no touches (it has no picture).
    _handLayer = &ui::MakeRect(*_gameUI, "HandLayer", Place::At({0.5f, 0.5f}, {0, 0}, Canvas::kReferenceSize));
    _handLayer->AddComponent<FitToParent>();
  }
  // Cleared so that the list holds exactly the layout's tiles, in the order they were added.
  controls._draggableButtons.clear();
  for (DragButton* tile : _tiles) controls._draggableButtons.emplace_back(tile);
  controls._numberLineControls = _numberLine.controller;
  controls._controls = _tileLine.controller;
  controls._numberStack = _stack.stack;
  controls._fieldInteractable = _field.node;
  controls._fieldBox = _field.box;
  // A screen built without this button hands over null, and no listener is bound for it below.
  controls._refreshButton = _refresh ? &_refresh->GetNode() : nullptr;
  controls._tutorialButton = _tutorial ? &_tutorial->GetNode() : nullptr;
  controls._gameUIParent = _handLayer;
  controls._lastSlide = _lastSlide;
  controls._celebrationTemplate = templates::Celebration();
  // A tile line has no cells of its own: its window shows the number line's whole cells.
  for (const NumberLineParts& line : _tileLines)
    if (line.viewport)
      if (Node* window = line.viewport->FindChild("Window"))
        if (auto* fit = window->GetComponent<WholeCellWindow>()) fit->cells = _numberLine.controller;

  // The handlers hold a Ref and test it on each click, so a click does nothing once the Ref no
  // longer leads to a controller.
  Ref<ExerciseControls> target(&controls);
  if (_exit) _exit->AddListener([target] { if (target) target->OnExitButtonClicked(); });
  if (_refresh) _refresh->AddListener([target] { if (target) target->OnRefreshButtonClicked(); });
  if (_tutorial) _tutorial->AddListener([target] { if (target) target->StartTutorial(); });
}

StandardExercise BuildStandardExercise(ExerciseLayout& layout, const StandardOptions& options) {
  using namespace exercise_layout;
  StandardExercise parts;

  parts.topBar = &layout.AddTopBar(options.title);
  parts.exit = layout.ExitButton();
  parts.tutorial = layout.TutorialButton();
  parts.refresh = layout.RefreshButton();

  // The board, with the operand row and the lines, comes in from the left.
  parts.board = &layout.AddStagePiece("Board", Place::Fill(), {-1920, 0}, 0.1f);
  // The anchor is the middle of the stage's bottom edge, so heights here count up from the bottom.
  parts.equation = layout.AddEquation(*parts.board, Place::At({0.5f, 0}, {0, 890}, {1500, kCardHeight}), options.equation);
  const float numberLineY = 625.0f;
  // The distance between lines is 112 × 1.05 + 10 = 127.6. With the number line at 625, the upper
  // tile line lies at 752.6 and the lower one at 497.4, with 10 units free between them.
  const float pitch = kLineHeight * kLineScale + 10.0f;
  // Faint tracks show where the tiles will lie.
  auto track = [&](const char* name, float y) {
    // A track is not scaled, so it multiplies by kLineScale itself, while the lines get their
    // scale in MakeLine. The 16 and 8 leave a rim of 8 at each side and 4 above and below.
    Image& image = ui::MakeImage(*parts.board, name,
                                 Place::At({0.5f, 0}, {0, y}, {kLineViewportWidth * kLineScale + 16, kLineHeight * kLineScale + 8}),
                                 "exercise_track");
    image.SetType(ImageType::Sliced);
    image.SetRaycastTarget(false);
  };
  // The tracks are added before the lines, so they are drawn behind them.
  track("TileTrack", numberLineY + pitch);
  if (options.tileLines >= 2) track("BottomTileTrack", numberLineY - pitch);
  // The upper line has to be added first: the layout hands its first tile line to the controller,
  // and screens take the lower one from tileLines[1].
  NumberLineParts upper = layout.AddTileLine(*parts.board, "TileLine",
                                             Place::At({0.5f, 0}, {0, numberLineY + pitch}, {kLineViewportWidth, kLineHeight}),
                                             options.tileLinesScroll);
  parts.tileLines.push_back(upper);
  parts.numberLine = layout.AddNumberLine(*parts.board, "NumberLine",
                                          Place::At({0.5f, 0}, {0, numberLineY}, {kLineViewportWidth, kLineHeight}));
  if (options.tileLines >= 2) {
    parts.tileLines.push_back(layout.AddTileLine(
        *parts.board, "BottomTileLine", Place::At({0.5f, 0}, {0, numberLineY - pitch}, {kLineViewportWidth, kLineHeight}),
        options.tileLinesScroll));
  }

  // The tray with the field(s) and the stack comes up from below, last.
  parts.tray = &layout.AddStagePiece("Tray", Place::Fill(), {0, -700}, 0.25f);
  // Two fields of height 175, centred at 330 and 142, are 188 apart and leave a gap of 13. A count
  // below 2, even 0, still gives one field.
  if (options.fields >= 2) {
    parts.fields.push_back(
        layout.AddDropField(*parts.tray, "Field", Place::At({0.5f, 0}, {470, 330}, {700, 175}), options.fieldHint));
    // The first hint stands in only when the second is empty in both languages.
    const Wording& lowerHint = options.secondFieldHint.english.empty() && options.secondFieldHint.turkish.empty()
                                   ? options.fieldHint
                                   : options.secondFieldHint;
    // The layout records only the upper field, so a screen with two, such as Comparison, passes
    // this one to its controller itself.
    parts.fields.push_back(
        layout.AddDropField(*parts.tray, "BottomField", Place::At({0.5f, 0}, {470, 142}, {700, 175}), lowerHint));
  } else {
    parts.fields.push_back(
        layout.AddDropField(*parts.tray, "Field", Place::At({0.5f, 0}, {470, 250}, {720, 330}), options.fieldHint));
  }
  // Stands as far left of the middle as the fields stand right of it.
  parts.stack = layout.AddNumberStack(*parts.tray, Place::At({0.5f, 0}, {-470, 245}, templates::kStackSize),
                                      options.stackCount);
  return parts;
}

}  // namespace game
