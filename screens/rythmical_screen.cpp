// The screen "Rythmical": skip counting. Which of the three counting exercises it carries is chosen
// on the command line: "skip" (jumps of one tile from 0), "range" (forward or back from a chosen
// start) or "remainder" (back from a chosen number, with what is left over).
#include "exercises/groups/rhytmical_controls_v2.h"
#include "exercises/groups/rythmical_controls.h"
#include "exercises/groups/rythmical_controls_v2.h"
#include "screens/exercise_layout.h"
#include "screens/groups_layout.h"
#include "screens/screen_builders.h"
#include "screens/theme.h"

namespace game {

namespace {

const Wording kTitle{"Ritmik Sayma", "Skip Counting"};

// The screen with the chosen counting exercise on it; a remainder display and an operand row
// "m ÷ d = q" only for the counting with a remainder.
template <class Controls>
Controls& BuildCounting(ExerciseLayout& layout, bool withRemainder, GroupScreen& parts) {
  GroupScreenOptions options;
  options.title = kTitle;
  if (withRemainder) {
    options.equation = {Slot("Lhs"), Sign("÷"), Slot("Rhs"), Sign("="), Slot("Result")};
    options.remainderDisplay = true;
  }
  parts = BuildGroupScreen(layout, options);
  return AddGroupControls<Controls>(layout, parts);
}

// On the field, under the count's cell while a tile is dragged: "← n" on the left, "n →" on the
// right, so that the child sees which way the tile will jump before letting go.
void AddJumpGuide(const GroupScreen& parts, RythmicalControlsv2& controls) {
  using ui::Place;
  platform::Node& guide = ui::MakeRect(*parts.field.node, "JumpGuide", Place::At({0.5f, 0.5f}, {}, {8, 150}));
  ui::MakeImage(guide, "JumpMark", Place::Fill(), "", theme::kAccent.WithAlpha(0.7f)).SetRaycastTarget(false);
  platform::Text& back = ui::MakeLabel(guide, "BackJump", Place::At({0, 0.5f}, {-24, 0}, {240, 110}, {1, 0.5f}), "",
                                       72.0f, theme::kInk, platform::TextAlign::MiddleRight);
  platform::Text& forward = ui::MakeLabel(guide, "ForwardJump", Place::At({1, 0.5f}, {24, 0}, {240, 110}, {0, 0.5f}),
                                          "", 72.0f, theme::kInk, platform::TextAlign::MiddleLeft);
  for (platform::Text* label : {&back, &forward}) {
    label->SetBold(true);
    // The guide only shows the way: a tile released over it still lands on the field.
    label->SetRaycastTarget(false);
  }
  guide.SetActive(false);
  controls._jumpGuide = guide;
  controls._backText = back;
  controls._forwardText = forward;
  controls._fieldHint = parts.field.node->FindDescendant("Hint");
}

// Where the other screens have their operand row: what to do now, step by step.
void AddCountingHint(ExerciseLayout& layout, const GroupScreen& parts, RythmicalControlsv2& controls) {
  platform::Ref<RythmicalControlsv2> ref(&controls);
  layout.AddStepHint(*parts.board, "StepHint", ui::Place::At({0.5f, 0}, {0, 878}, {1500, 90}),
                     {{"Önce bir onluğa dokun", "First tap a ten"},
                      {"Şimdi başlayacağın sayıya dokun", "Now tap the number to start from"},
                      {"Bir sayı sürükle: sağa bırak, ileri say; sola bırak, geri say",
                       "Drag a number: drop it right to count on, left to count back"},
                      {"Aferin!", "Well done!"}},
                     [ref] {
                       if (!ref || !ref->RangeSelected()) return 0;
                       if (!ref->NumberSelected()) return 1;
                       return ref->IsComplete() ? 3 : 2;
                     },
                     48.0f);
}

}  // namespace

void BuildRythmical(platform::World& world, const GameConfig& config) {
  ExerciseLayout layout(world, "Rythmical");
  GroupScreen parts;
  if (config.rhythm == "range") {
    RythmicalControlsv2& controls = BuildCounting<RythmicalControlsv2>(layout, false, parts);
    AddJumpGuide(parts, controls);
    AddCountingHint(layout, parts, controls);
  } else if (config.rhythm == "remainder") {
    BuildCounting<RhytmicalControlsv2>(layout, true, parts);
  } else {
    BuildCounting<RythmicalControls>(layout, false, parts);
  }
}

}  // namespace game
