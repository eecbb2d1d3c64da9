// The screen "Comparison": two numbers laid as runs on two tile lines around one number line.
#include "exercises/additive/comparison_controls.h"
#include "screens/exercise_layout.h"
#include "screens/screen_builders.h"
#include "widgets/number_line_controller.h"

namespace game {

void BuildComparison(platform::World& world) {
  ExerciseLayout layout(world, "Comparison");
  StandardOptions options;
  options.title = {"Karşılaştırma", "Comparison"};
  // The sign's picture reads "first < second"; the controller mirrors it when the first is larger.
  options.equation = {Slot("Lhs"), Picture("Operation", "sign_less"), Slot("Rhs")};
  options.tileLines = 2;
  options.fields = 2;
  // Each field feeds the tile line on its own side of the number line.
  options.fieldHint = {"Birinci sayı", "First number"};
  options.secondFieldHint = {"İkinci sayı", "Second number"};
  StandardExercise parts = BuildStandardExercise(layout, options);

  ComparisonControls& controls = layout.Root().AddComponent<ComparisonControls>();
  controls.lhs = parts.equation[0];
  controls.rhs = parts.equation[1];
  controls.operation = layout.Root().FindDescendant("Operation");
  controls._fieldInteractableBottom = parts.fields[1].node;
  controls._fieldBoxBottom = parts.fields[1].box;
  controls._bottomControls = parts.tileLines[1].controller;
  layout.Configure(controls);
}

}  // namespace game
