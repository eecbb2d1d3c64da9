// The screen "Division": equal groups taken away from a chosen dividend, with the remainder shown.
#include "exercises/groups/division_controls.h"
#include "screens/exercise_layout.h"
#include "screens/groups_layout.h"
#include "screens/screen_builders.h"
#include "widgets/drag_button.h"
#include "widgets/slide_in.h"

namespace game {

void BuildDivision(platform::World& world) {
  ExerciseLayout layout(world, "Division");
  GroupScreenOptions options;
  options.title = {"Bölme", "Division"};
  options.equation = {Slot("Lhs"), Sign("÷"), Slot("Rhs"), Sign("="), Slot("Result")};
  options.zeroTile = true;
  options.remainderDisplay = true;
  options.wideResult = true;
  GroupScreen parts = BuildGroupScreen(layout, options);

  DivisionControls& controls = layout.Root().AddComponent<DivisionControls>();
  controls.lhs = parts.equation[0];
  controls.rhs = parts.equation[1];
  controls.result = parts.equation[2];
  controls.reminder = parts.reminder;
  controls._reminderHandle = parts.reminderHandle;
  controls._buttonZero = parts.zeroTile;
  controls._leftArrow = parts.leftArrow;
  controls._rightArrow = parts.rightArrow;
  layout.Configure(controls);
}

}  // namespace game
