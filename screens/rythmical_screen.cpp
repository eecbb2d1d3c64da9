// The screen "Rythmical": skip counting. Which of the three counting exercises it carries is chosen
// on the command line: "skip" (jumps of one tile from 0), "range" (forward or back from a chosen
// start) or "remainder" (back from a chosen number, with what is left over).
#include "exercises/groups/rhytmical_controls_v2.h"
#include "exercises/groups/rythmical_controls.h"
#include "exercises/groups/rythmical_controls_v2.h"
#include "screens/exercise_layout.h"
#include "screens/groups_layout.h"
#include "screens/screen_builders.h"

namespace game {

namespace {

const Wording kTitle{"Ritmik Sayma", "Skip Counting"};

// The screen with the chosen counting exercise on it; a remainder display and an operand row
// "m ÷ d = q" only for the counting with a remainder.
template <class Controls>
void BuildCounting(ExerciseLayout& layout, bool withRemainder) {
  GroupScreenOptions options;
  options.title = kTitle;
  if (withRemainder) {
    options.equation = {Slot("Lhs"), Sign("÷"), Slot("Rhs"), Sign("="), Slot("Result")};
    options.remainderDisplay = true;
  }
  AddGroupControls<Controls>(layout, BuildGroupScreen(layout, options));
}

}  // namespace

void BuildRythmical(platform::World& world, const GameConfig& config) {
  ExerciseLayout layout(world, "Rythmical");
  if (config.rhythm == "range")
    BuildCounting<RythmicalControlsv2>(layout, false);
  else if (config.rhythm == "remainder")
    BuildCounting<RhytmicalControlsv2>(layout, true);
  else
    BuildCounting<RythmicalControls>(layout, false);
}

}  // namespace game
