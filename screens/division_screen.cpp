// The screen "Division": equal groups taken away from a chosen dividend, with the remainder shown.
#include "exercises/groups/division_controls.h"
#include "screens/exercise_layout.h"
#include "screens/groups_layout.h"
#include "screens/screen_builders.h"
#include "widgets/drag_button.h"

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

  DivisionControls& controls = AddGroupControls<DivisionControls>(layout, parts);
  controls._buttonZero = parts.zeroTile;
}

}  // namespace game
