// The screen "Rythmical": skip counting. Which of the three counting exercises it carries is chosen
// on the command line: "skip" (jumps of one tile from 0), "range" (forward or back from a chosen
// start) or "remainder" (back from a chosen number, with what is left over).
#include "exercises/groups/rhytmical_controls_v2.h"
#include "exercises/groups/rythmical_controls.h"
#include "exercises/groups/rythmical_controls_v2.h"
#include "screens/exercise_layout.h"
#include "screens/groups_layout.h"
#include "screens/screen_builders.h"
#include "widgets/drag_button.h"
#include "widgets/slide_in.h"

namespace game {

namespace {

const Wording kTitle{"Ritmik Sayma", "Skip Counting"};

void BuildSkipCounting(ExerciseLayout& layout) {
  GroupScreenOptions options;
  options.title = kTitle;
  GroupScreen parts = BuildGroupScreen(layout, options);
  RythmicalControls& controls = layout.Root().AddComponent<RythmicalControls>();
  controls._leftArrow = parts.leftArrow;
  controls._rightArrow = parts.rightArrow;
  layout.Configure(controls);
}

void BuildCountingFromStart(ExerciseLayout& layout) {
  GroupScreenOptions options;
  options.title = kTitle;
  GroupScreen parts = BuildGroupScreen(layout, options);
  RythmicalControlsv2& controls = layout.Root().AddComponent<RythmicalControlsv2>();
  controls._leftArrow = parts.leftArrow;
  controls._rightArrow = parts.rightArrow;
  layout.Configure(controls);
}

void BuildCountingWithRemainder(ExerciseLayout& layout) {
  GroupScreenOptions options;
  options.title = kTitle;
  options.equation = {Slot("Lhs"), Sign("÷"), Slot("Rhs"), Sign("="), Slot("Result")};
  options.remainderDisplay = true;
  GroupScreen parts = BuildGroupScreen(layout, options);
  RhytmicalControlsv2& controls = layout.Root().AddComponent<RhytmicalControlsv2>();
  controls.lhs = parts.equation[0];
  controls.rhs = parts.equation[1];
  controls.result = parts.equation[2];
  controls.reminder = parts.reminder;
  controls._reminderHandle = parts.reminderHandle;
  controls._leftArrow = parts.leftArrow;
  controls._rightArrow = parts.rightArrow;
  layout.Configure(controls);
}

}  // namespace

void BuildRythmical(platform::World& world, const GameConfig& config) {
  ExerciseLayout layout(world, "Rythmical");
  if (config.rhythm == "range")
    BuildCountingFromStart(layout);
  else if (config.rhythm == "remainder")
    BuildCountingWithRemainder(layout);
  else
    BuildSkipCounting(layout);
}

}  // namespace game
