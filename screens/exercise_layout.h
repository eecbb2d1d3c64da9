#pragma once
// ExerciseLayout: builds the pieces that every exercise screen is made of — the number line in its
// scroll view with a clipping viewport, the tile line(s), the stack of the ten tiles, drop fields
// with their boxes, the operand row, the exit / refresh / tutorial buttons, and the pieces that
// slide in when the screen opens — and hands them to the screen's controller.
//
// A screen builder makes one ExerciseLayout, adds pieces (or takes the standard arrangement with
// BuildStandardExercise), adds its own extras, creates its controller on Root(), writes the
// controller's own fields and calls Configure(controller) for the shared ones.
//
//   ExerciseLayout layout(world, "Addition_2");
//   StandardExercise parts = BuildStandardExercise(layout, {.title = {"İki Sayı Toplama", "Add Two Numbers"},
//                                                           .equation = {Slot("Lhs"), Sign("+"), ...}});
//   auto& controls = layout.Root().AddComponent<AdditionTwoControls>();
//   controls.lhs = parts.equation[0]; ...
//   layout.Configure(controls);
//
// Positions are reference units (1920 × 1080, origin bottom-left, y up).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphic.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/step_hint.h"
#include "screens/ui_kit.h"

namespace game {

class DragButton;
class ExerciseControls;
class NumberLineController;
class NumberStackControls;
class SlideIn;

namespace exercise_layout {
// The lines span the width that ten cells take at scale 1 (178 × 10 − 5) plus a small margin;
// at scale 10 / L every one of the L cells fits in it.
inline constexpr float kLineViewportWidth = 1780.0f;
inline constexpr float kLineHeight = 112.0f;
// The lines are drawn this much larger than their own units: nearly the screen's width, so that
// a line of 31 cells still has numerals big enough to read.
inline constexpr float kLineScale = 1.05f;
inline constexpr float kTileHeight = 120.0f;     // a tile in the stack
inline constexpr float kTileWidth = 150.0f;
inline constexpr float kTileGap = 22.0f;
inline constexpr float kButtonSize = 140.0f;     // exit, refresh, tutorial
inline constexpr float kSlideDuration = 0.5f;
}  // namespace exercise_layout

// A number line (or a tile line) as built: the controller, its scroll view, the clipping viewport
// and the content rectangle (the cells and laid tiles are its children).
struct NumberLineParts {
  NumberLineController* controller = nullptr;
  platform::ScrollView* scrollView = nullptr;
  platform::Node* viewport = nullptr;
  platform::Node* area = nullptr;
};

// A drop field: the rectangle as drawn and its box (covering the rectangle).
struct DropFieldParts {
  platform::Node* node = nullptr;
  platform::BoxCollider* box = nullptr;
};

// The stack with its tiles in slot order (tile k in slot k − 1 for the standard tiles 1 to 10).
struct StackParts {
  NumberStackControls* stack = nullptr;
  std::vector<DragButton*> tiles;
};

// One item of an operand row: an operand text (empty at start), a fixed sign such as "+", or a
// picture (a node of that name showing the sprite, e.g. a comparison sign shown later).
struct EquationItem {
  std::string name;     // node name of the operand text or of the picture; empty for a sign
  std::string sign;     // the sign's text; empty for an operand or a picture
  std::string picture;  // the picture's sprite; empty for an operand or a sign
};
inline EquationItem Slot(std::string name) { return {std::move(name), {}, {}}; }
inline EquationItem Sign(std::string text) { return {{}, std::move(text), {}}; }
inline EquationItem Picture(std::string name, std::string sprite) { return {std::move(name), {}, std::move(sprite)}; }

// A wording in both languages; the label follows the game's language.
struct Wording {
  std::string turkish;
  std::string english;
};

class ExerciseLayout {
 public:
  // Makes the screen's canvas root with the background, and under it the node that holds every
  // piece and later the tutorial hand.
  ExerciseLayout(platform::World& world, std::string rootName);

  platform::World& GetWorld() const { return *_world; }
  platform::Node& Root() const { return *_root; }
  // The parent of every piece.
  platform::Node& GameUI() const { return *_gameUI; }
  // A 1920 × 1080 rectangle centred in GameUI that shrinks (never grows) to fit the screen, so that
  // lines as wide as the reference layout stay whole on 4:3 tablets and on 20:9 phones.
  platform::Node& Stage() const { return *_stage; }

  // A piece of the screen: a rectangle under GameUI that slides in by itself on the screen's first
  // frame, from `slideOffset` away, after `delay`. The piece that ends last becomes LastSlide().
  platform::Node& AddPiece(std::string name, const ui::Place& place, platform::Vec2 slideOffset, float delay,
                           float duration = exercise_layout::kSlideDuration);
  // The same, placed in Stage() (Place::Fill() then covers the 1920 × 1080 stage): for the pieces
  // that hold the lines, the stack and the fields.
  platform::Node& AddStagePiece(std::string name, const ui::Place& place, platform::Vec2 slideOffset, float delay,
                                float duration = exercise_layout::kSlideDuration);
  // The piece that finishes sliding in last (null before any piece was added).
  SlideIn* LastSlide() const { return _lastSlide; }

  // A line of numbered cells: a clipping viewport filling `place`, a scroll view, and the content
  // rectangle (pivot top-left at the viewport's left edge) with a horizontal layout of the cells.
  // The first number line added is the controller's `_numberLineControls`.
  NumberLineParts AddNumberLine(platform::Node& parent, std::string name, const ui::Place& place);
  // A line with no cells of its own that receives the laid tiles; built like a number line. The
  // first tile line added is the controller's `_controls`. A tile line that never scrolls (all
  // cells in view) leaves out the scroll view and the clipping, so that a tile flying from the
  // field to the line is seen all the way.
  NumberLineParts AddTileLine(platform::Node& parent, std::string name, const ui::Place& place,
                              bool scrollable = true);
  // The stack of `count` tiles 1 .. count (tile k in slot k − 1): slots 0 to 4 in the lower row,
  // 5 to 9 in the upper row, centred in `place`. Its tiles join the configured tiles.
  StackParts AddNumberStack(platform::Node& parent, const ui::Place& place, int count = 10);
  // A tile that stands outside the stack (a zero tile); it joins the configured tiles.
  DragButton& AddLooseTile(platform::Node& parent, std::string name, int number, const ui::Place& place);
  // A drop field drawn as a soft dashed tray with its box. The first field added is the
  // controller's `_fieldInteractable` / `_fieldBox`.
  DropFieldParts AddDropField(platform::Node& parent, std::string name, const ui::Place& place,
                              const Wording& hint = {});
  // A row of operand texts and signs, centred in `place`; returns the operand texts in order.
  std::vector<platform::Text*> AddEquation(platform::Node& parent, const ui::Place& place,
                                           const std::vector<EquationItem>& items);
  // One operand text on a white card (empty at start).
  platform::Text& AddOperandLabel(platform::Node& parent, std::string name, const ui::Place& place);
  // A caption that follows the game's language.
  platform::Text& AddCaption(platform::Node& parent, std::string name, const ui::Place& place, const Wording& wording,
                             float fontSize = 52.0f);
  // A caption that says what to do now: `steps` holds one wording a step, and `step` (read every
  // frame) which of them shows. Drawn in the soft ink of hints.
  platform::Text& AddStepHint(platform::Node& parent, std::string name, const ui::Place& place,
                              std::vector<StepHint::Words> steps, std::function<int()> step, float fontSize);

  // The top bar, which slides down: exit, tutorial and refresh in the screen's top corners, the
  // title between them. Returns the bar.
  platform::Node& AddTopBar(const Wording& title);
  platform::Button* ExitButton() const { return _exit; }
  platform::Button* TutorialButton() const { return _tutorial; }
  platform::Button* RefreshButton() const { return _refresh; }
  // The three buttons of every exercise screen, with the art button_exit, button_refresh and
  // button_tutorial: exit top left; tutorial and refresh top right.
  platform::Button& AddExitButton(platform::Node& parent);
  platform::Button& AddRefreshButton(platform::Node& parent);
  platform::Button& AddTutorialButton(platform::Node& parent);

  // Writes the frame's shared configuration into `controls` (configured tiles, the first number
  // line, tile line, stack and field, the three buttons, the hand's parent and the last slide) and
  // binds exit, refresh and tutorial to its handlers. The operand texts are the screen's to set.
  // The hand's parent is a layer over every piece added so far, scaled as the stage is, so that
  // the hand keeps its size beside the tiles on every screen shape.
  void Configure(ExerciseControls& controls);

  // What has been built so far.
  const std::vector<DragButton*>& ConfiguredTiles() const { return _tiles; }
  const NumberLineParts& FirstNumberLine() const { return _numberLine; }
  const NumberLineParts& FirstTileLine() const { return _tileLine; }
  const StackParts& Stack() const { return _stack; }
  const DropFieldParts& FirstField() const { return _field; }

 private:
  NumberLineParts MakeLine(platform::Node& parent, std::string name, const ui::Place& place, bool scrollable);
  platform::Node& MakePiece(platform::Node& parent, std::string name, const ui::Place& place, platform::Vec2 slideOffset,
                            float delay, float duration);
  platform::World* _world;
  platform::Node* _root;
  platform::Node* _gameUI;
  platform::Node* _stage;
  platform::Node* _handLayer = nullptr;
  SlideIn* _lastSlide = nullptr;
  float _lastSlideEnd = -1.0f;
  std::vector<DragButton*> _tiles;
  NumberLineParts _numberLine;
  NumberLineParts _tileLine;
  std::vector<NumberLineParts> _tileLines;
  StackParts _stack;
  DropFieldParts _field;
  platform::Button* _exit = nullptr;
  platform::Button* _refresh = nullptr;
  platform::Button* _tutorial = nullptr;
};

// Choices for the standard arrangement.
struct StandardOptions {
  Wording title;                       // shown in the top bar
  std::vector<EquationItem> equation;  // the operand row
  int stackCount = 10;                 // tiles 1 .. stackCount
  int tileLines = 1;                   // 1, or 2 for an upper and a lower tile line
  int fields = 1;                      // 1, or 2 stacked fields (upper and lower)
  Wording fieldHint;                   // drawn faintly inside the (upper) field
  Wording secondFieldHint;             // inside the lower field; the first hint when empty
  bool tileLinesScroll = false;        // whether the tile lines scroll (and clip) with their view
};

// The pieces of the standard arrangement, all already added to the layout.
struct StandardExercise {
  platform::Node* topBar = nullptr;    // exit | title | tutorial, refresh; slides down
  platform::Node* board = nullptr;     // operand row and the lines, on the stage; slides in from the left
  platform::Node* tray = nullptr;      // stack and field(s), on the stage; slides up, and ends last
  std::vector<platform::Text*> equation;
  NumberLineParts numberLine;
  std::vector<NumberLineParts> tileLines;   // upper first
  StackParts stack;
  std::vector<DropFieldParts> fields;       // upper first
  platform::Button* exit = nullptr;
  platform::Button* refresh = nullptr;
  platform::Button* tutorial = nullptr;
};

// The arrangement most exercise screens share: the top bar with the buttons and the title, the
// operand row, the tile line right above the number line (a second tile line right below it)
// each on a faint track, the stack at the bottom left and the drop field(s) at the bottom right.
StandardExercise BuildStandardExercise(ExerciseLayout& layout, const StandardOptions& options);

}  // namespace game
