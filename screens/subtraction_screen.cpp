// The screen "Subtraction": tap a cell to choose the number to take away from, then drag a tile.
#include "exercises/additive/subtraction_controls.h"
#include "screens/exercise_layout.h"
#include "screens/screen_builders.h"
#include "screens/templates/templates.h"
#include "widgets/drag_button.h"

namespace game {

void BuildSubtraction(platform::World& world) {
  ExerciseLayout layout(world, "Subtraction");
  StandardOptions options;
  options.title = {"Çıkarma", "Subtraction"};
  options.equation = {Slot("Lhs"), Sign("−"), Slot("Rhs"), Sign("="), Slot("Result")};
  options.fieldHint = {"Sayıyı buraya sürükle", "Drag a number here"};
  StandardExercise parts = BuildStandardExercise(layout, options);
  // The field gives room to the zero tile, which stands beside the stack.
  DropFieldParts field = parts.fields[0];
  const platform::Vec2 fieldSize{620, 330};
  field.node->SetSizeDelta(fieldSize);
  field.node->SetAnchoredPosition({520, 250});
  field.box->size = fieldSize;
  DragButton& zero = layout.AddLooseTile(*parts.tray, "ZeroTile", 0,
                                         ui::Place::At({0.5f, 0}, {70, 185}, templates::kTileSize));

  SubtractionControls& controls = layout.Root().AddComponent<SubtractionControls>();
  controls.lhs = parts.equation[0];
  controls.rhs = parts.equation[1];
  controls.result = parts.equation[2];
  controls._numberPlate = templates::NumberPlate();
  controls._zeroButton = zero;
  layout.Configure(controls);

  // Here the first move is a tap on the line, not a drag: say so right under the line, and then
  // what comes next.
  platform::Ref<SubtractionControls> ref(&controls);
  layout.AddStepHint(*parts.board, "TapHint", ui::Place::At({0.5f, 0}, {0, 505}, {1200, 70}),
                     {{"Önce çizgide bir sayıya dokun", "First tap a number on the line"},
                      {"Şimdi çıkarılacak sayıyı sürükle", "Now drag the number to take away"},
                      {"Aferin! Devam etmek için parlayan sayıya dokun", "Well done! Tap the bright number to go on"},
                      {"Aferin!", "Well done!"}},
                     [ref] {
                       if (!ref || !ref->MinuendChosen()) return 0;
                       if (!ref->IsComplete()) return 1;
                       return ref->DifferenceGoesOn() ? 2 : 3;
                     },
                     44.0f);
}

}  // namespace game
