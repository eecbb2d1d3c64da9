// The screen "Addition_2": add two numbers on a line of the cells 0 to 20.
#include "exercises/additive/addition_two_controls.h"
#include "screens/exercise_layout.h"
#include "screens/screen_builders.h"

namespace game {

void BuildAdditionTwo(platform::World& world) {
  ExerciseLayout layout(world, "Addition_2");
  StandardOptions options;
  options.title = {"İki Sayı Toplama", "Add Two Numbers"};
  options.equation = {Slot("Lhs"), Sign("+"), Slot("Rhs"), Sign("="), Slot("Result")};
  options.fieldHint = {"Sayıyı buraya sürükle", "Drag a number here"};
  StandardExercise parts = BuildStandardExercise(layout, options);

  AdditionTwoControls& controls = layout.Root().AddComponent<AdditionTwoControls>();
  // The signs take no index in parts.equation, so the five items above come back as three
  // operands: Lhs, Rhs and Result at 0, 1 and 2.
  controls.lhs = parts.equation[0];
  controls.rhs = parts.equation[1];
  controls.result = parts.equation[2];
  // Needs the standard pieces in place, since it hands over what the layout has recorded.
  layout.Configure(controls);
}

}  // namespace game
