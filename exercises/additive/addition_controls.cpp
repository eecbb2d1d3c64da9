/*
 * Plays out a sum of three tiles. RouteStep picks the step for an accepted tile from the
 * references already filled; the step stores the tile, lays it after the earlier ones and sets its
 * flag. Later steps build on the numbers of the earlier ones, so their order is fixed. The
 * tutorial watches the flags, and the last one also completes the exercise.
 */
#include "exercises/additive/addition_controls.h"

#include <string>

#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"

namespace game {

// AdditionTwoControls uses the same stored flag, so marking it on either screen counts for both.
bool AdditionControls::TutorialSeen() const { return ConsistentData::AdditionTutorial(); }

void AdditionControls::MarkTutorialSeen() { ConsistentData::SetAdditionTutorial(true); }

void AdditionControls::ClearTexts() {
  for (auto* label : {lhs.Get(), rhs.Get(), rhs2.Get(), result.Get()})
    if (label) label->SetText("");
}

void AdditionControls::RouteStep(DragButton& tile) {
  // Asked from the latest tile back: _button1 is still set when the third tile arrives, so testing
  // it first would repeat the second step.
  if (_button2)
    OnThirdNumberDropped(tile);
  else if (_button1)
    OnSecondNumberDropped(tile);
  else
    OnFirstNumberDropped(tile);
}

void AdditionControls::OnFirstNumberDropped(DragButton& tile) {
  _button1 = tile;
  _firstNumberDropped = true;
  LayFirstNumber(*_controls, tile, true);
}

void AdditionControls::OnSecondNumberDropped(DragButton& tile) {
  _button2 = tile;
  // Frozen before the refill: the tile that pops into the emptied slot can be dragged at once.
  FreezeStack();
  if (rhs) rhs->SetText(TileText(tile));
  const int b = tile.Number();
  rhsNumber = b;
  Narrator::SayOperand(b);
  // A Ref the callback can test; a bare this would dangle if the screen went before the callback
  // ran.
  platform::Ref<AdditionControls> self(this);
  LayTile(*_controls, tile, b, lhsNumber + 1, [self] {
    // Thaws also during a tutorial, but never once the third tile has been laid.
    if (self && !self->_thirdNumberDropped) self->ThawStack();
  });
  RefillStack(tile);
  const int partial = lhsNumber + b;
  _numberLineControls->ScrollToEnd();
  _numberLineControls->HideAllExcept(partial);
  AudioController::Play(ZorvikAudio::AfterProcess, 0.0f);
  _secondNumberDropped = true;
}

void AdditionControls::OnThirdNumberDropped(DragButton& tile) {
  _button3 = tile;
  FreezeStack();
  if (rhs2) rhs2->SetText(TileText(tile));
  const int c = tile.Number();
  rhsNumber2 = c;
  // For 4, 3 and 5 the last tile starts at cell 8 and ends at 12, the sum's own cell.
  const int sum = lhsNumber + rhsNumber + c;
  if (result) result->SetText(std::to_string(sum));
  LayTile(*_controls, tile, c, lhsNumber + rhsNumber + 1, {});
  _numberLineControls->ScrollToEnd();
  _numberLineControls->HideAllExcept(sum);
  AudioController::Play(ZorvikAudio::AfterProcess, 0.0f);
  Narrator::SaySum(lhsNumber, rhsNumber, c);
  _thirdNumberDropped = true;
  if (_refreshButton) _refreshButton->SetActive(true);
  Celebrate(CellNode(sum));
}

platform::Routine AdditionControls::TutorialRoutine() {
  return DragStepsTutorial({{&_firstNumberDropped, {}}, {&_secondNumberDropped, {}}, {&_thirdNumberDropped, {}}});
}

}  // namespace game
