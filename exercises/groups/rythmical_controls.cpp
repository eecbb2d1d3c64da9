/*
 * Turns each accepted tile into the next jump, counted before it is narrated, and keeps the
 * tutorial's seen flag in ConsistentData.
 */
#include "exercises/groups/rythmical_controls.h"

#include "presentation/voice/narrator.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number_stack_controls.h"

namespace game {

bool RythmicalControls::TutorialSeen() const { return ConsistentData::RythmicalTutorial(); }

void RythmicalControls::MarkTutorialSeen() { ConsistentData::SetRythmicalTutorial(true); }

void RythmicalControls::OnNumberDropped(DragButton& tile) {
  LayNextGroup(tile);
  if (_numberStack) _numberStack->HideAllExcept(rhsNumber - 1);
  CountGroup(tile);
  // Must follow CountGroup, which raises the count of groups, so that IsComplete takes this jump
  // into account.
  Narrator::SaySkipCountStep(rhsNumber, lhsNumber * rhsNumber, IsComplete());
  FinishGroup(tile);
}

}  // namespace game
