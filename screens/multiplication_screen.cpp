// The screen "Multiplication": equal groups of one tile laid along the cells 0 to 100.
#include "exercises/groups/multiplication_controls.h"
#include "screens/exercise_layout.h"
#include "screens/groups_layout.h"
#include "screens/screen_builders.h"
#include "widgets/drag_button.h"

namespace game {

void BuildMultiplication(platform::World& world) {
  ExerciseLayout layout(world, "Multiplication");
  GroupScreenOptions options;
  options.title = {"Çarpma", "Multiplication"};
  options.equation = {Slot("Lhs"), Sign("×"), Slot("Rhs"), Sign("="), Slot("Result")};
  options.zeroTile = true;
  GroupScreen parts = BuildGroupScreen(layout, options);

  MultiplicationControls& controls = AddGroupControls<MultiplicationControls>(layout, parts);
  controls._buttonZero = parts.zeroTile;
}

}  // namespace game
