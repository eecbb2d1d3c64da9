// The screen "Addition_3": add three numbers on a line of the cells 0 to 30.
#include "exercises/additive/addition_controls.h"
#include "screens/exercise_layout.h"
#include "screens/screen_builders.h"

namespace game {

void BuildAdditionThree(platform::World& world) {
  ExerciseLayout layout(world, "Addition_3");
  StandardOptions options;
  options.title = {"Üç Sayı Toplama", "Add Three Numbers"};
  // Only Slot items become operand texts, so the seven items here come back as four: indices 0 to
  // 3 are Lhs, Rhs, Rhs2 and Result, and the signs take no index.
  options.equation = {Slot("Lhs"), Sign("+"), Slot("Rhs"), Sign("+"), Slot("Rhs2"), Sign("="), Slot("Result")};
  options.fieldHint = {"Sayıyı buraya sürükle", "Drag a number here"};
  StandardExercise parts = BuildStandardExercise(layout, options);

  AdditionControls& controls = layout.Root().AddComponent<AdditionControls>();
  controls.lhs = parts.equation[0];
  controls.rhs = parts.equation[1];
  controls.rhs2 = parts.equation[2];
  controls.result = parts.equation[3];
  // Runs after the standard pieces are built, since it copies what the layout has recorded.
  layout.Configure(controls);
}

}  // namespace game
