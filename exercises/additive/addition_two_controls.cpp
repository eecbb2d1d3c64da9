/*
 * Turns two drops into a finished sum. RouteStep sends the first tile to one step and the next to
 * the other, which writes, speaks and celebrates the total. That second step takes both its start
 * cell and the sum from lhsNumber, so the first addend must be in place before it runs.
 */
#include "exercises/additive/addition_two_controls.h"

#include <string>

#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"

namespace game {

bool AdditionTwoControls::TutorialSeen() const { return ConsistentData::AdditionTutorial(); }

void AdditionTwoControls::MarkTutorialSeen() { ConsistentData::SetAdditionTutorial(true); }

void AdditionTwoControls::RouteStep(DragButton& tile) {
  if (_button1)
    OnSecondNumberDropped(tile);
  else
    OnFirstNumberDropped(tile);
}

void AdditionTwoControls::OnFirstNumberDropped(DragButton& tile) {
  _button1 = tile;
  _firstNumberDropped = true;
  LayFirstNumber(*_controls, tile, true);
}

void AdditionTwoControls::OnSecondNumberDropped(DragButton& tile) {
  _button2 = tile;
  FreezeStack();
  if (rhs) rhs->SetText(TileText(tile));
  const int b = tile.Number();
  rhsNumber = b;
  // With 8 and 5 the second tile covers cells 9 to 13, and 13 is the cell left bright.
  const int sum = lhsNumber + b;
  if (result) result->SetText(std::to_string(sum));
  // Right after the first tile: the two runs lie end to end.
  LayTile(*_controls, tile, b, lhsNumber + 1, {});
  _numberLineControls->ScrollToEnd();
  _numberLineControls->HideAllExcept(sum);
  AudioController::Play(ZorvikAudio::AfterProcess, 0.0f);
  Narrator::SaySum(lhsNumber, b);
  _secondNumberDropped = true;
  if (_refreshButton) _refreshButton->SetActive(true);
  Celebrate(CellNode(sum));
}

platform::Routine AdditionTwoControls::TutorialRoutine() {
  // Addresses rather than values, so the routine can see a flag change while it waits.
  return DragStepsTutorial({{&_firstNumberDropped, {}}, {&_secondNumberDropped, {}}});
}

}  // namespace game
