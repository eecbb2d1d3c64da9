#pragma once
// The arrangement of the repeated-group screens ("Multiplication", "Division", "Rythmical"): the top
// bar with the buttons and the title; on the stage that shrinks to fit the screen, the operand row (when the screen has one) with the remainder
// display beside it; the number line with the tile line right under it, kept together by a binder;
// a wide drop field under the lines; the stack at the bottom centre with the zero tile beside it;
// the arrow buttons in the bottom corners.

#include <string>
#include <type_traits>
#include <vector>

#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "exercises/groups/remainder_controls.h"
#include "screens/exercise_layout.h"
#include "widgets/slide_in.h"

namespace game {

class NumberLineBinder;

struct GroupScreenOptions {
  Wording title;
  std::vector<EquationItem> equation;  // empty: the screen shows no operand row
  bool zeroTile = false;               // a zero tile beside the stack
  bool remainderDisplay = false;       // "Remainder: r", hidden until it slides in
  bool wideResult = false;             // the last operand card holds a word ("Undefined")
};

struct GroupScreen {
  platform::Node* topBar = nullptr;
  platform::Node* board = nullptr;
  platform::Node* tray = nullptr;
  std::vector<platform::Text*> equation;
  NumberLineParts numberLine;
  NumberLineParts tileLine;
  NumberLineBinder* binder = nullptr;
  DropFieldParts field;
  StackParts stack;
  DragButton* zeroTile = nullptr;
  platform::Button* leftArrow = nullptr;
  platform::Button* rightArrow = nullptr;
  platform::Text* reminder = nullptr;          // the remainder's number
  SlideIn* reminderHandle = nullptr;           // the remainder display
};

// Builds the arrangement into `layout`; the screen then adds its controller and configures it.
GroupScreen BuildGroupScreen(ExerciseLayout& layout, const GroupScreenOptions& options);

// Adds the screen's controller and hands it what the arrangement built: the operand texts in
// order (left operand, right operand, result), the arrows, the remainder display to a screen that
// shows one, and the frame's shared pieces. The screen then writes what only it has (a zero tile).
template <class Controls>
Controls& AddGroupControls(ExerciseLayout& layout, const GroupScreen& parts) {
  Controls& controls = layout.Root().AddComponent<Controls>();
  if (parts.equation.size() >= 3) {
    controls.lhs = parts.equation[0];
    controls.rhs = parts.equation[1];
    controls.result = parts.equation[2];
  }
  if constexpr (std::is_base_of_v<RemainderControls, Controls>) {
    controls.reminder = parts.reminder;
    controls._reminderHandle = parts.reminderHandle;
  }
  controls._leftArrow = parts.leftArrow;
  controls._rightArrow = parts.rightArrow;
  layout.Configure(controls);
  return controls;
}

}  // namespace game
