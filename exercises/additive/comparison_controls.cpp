/*
 * Compares two numbers laid on two separate lines. AcceptsField opens one field at a time and
 * RouteStep picks the matching step; both go by whether _button1 is set, so they agree. The second
 * step needs lhsNumber from the first to turn the sign, then sets the flag that closes both
 * fields.
 */
#include "exercises/additive/comparison_controls.h"

#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/tutorial_hand.h"

namespace game {

bool ComparisonControls::TutorialSeen() const { return ConsistentData::ComparisonTutorial(); }

void ComparisonControls::MarkTutorialSeen() { ConsistentData::SetComparisonTutorial(true); }

void ComparisonControls::Start() {
  if (_refreshButton) _refreshButton->SetActive(false);
  if (operation) operation->SetActive(false);
  InitializeConfiguredTiles(false);
  ClearTexts();
  // Built before the areas are sized, since it returns their width; both areas share it, so the
  // two runs can be compared by length.
  const float width = BuildNumberLine(FitAllScale());
  if (_controls) _controls->SetAreaWidth(width);
  if (_bottomControls) _bottomControls->SetAreaWidth(width);
  StartTutorialIfUnseen();
}

void ComparisonControls::ClearTexts() {
  for (auto* label : {lhs.Get(), rhs.Get()})
    if (label) label->SetText("");
}

bool ComparisonControls::AcceptsField(const platform::BoxCollider& box) const {
  if (IsComplete()) return false;
  if (!_button1) return _fieldBox && _fieldBox.Get() == &box;
  return _fieldBoxBottom && _fieldBoxBottom.Get() == &box;
}

void ComparisonControls::OnBoxExamined(DragButton& tile) { tile.ToggleFit(true); }

void ComparisonControls::RouteStep(DragButton& tile) {
  if (_button1)
    OnSecondNumberDropped(tile);
  else
    OnFirstNumberDropped(tile);
}

void ComparisonControls::OnFirstNumberDropped(DragButton& tile) {
  _button1 = tile;
  _firstNumberDropped = true;
  // The slot stays empty: the second number is always another tile.
  LayFirstNumber(*_controls, tile, false);
}

void ComparisonControls::OnSecondNumberDropped(DragButton& tile) {
  _button2 = tile;
  FreezeStack();
  if (rhs) rhs->SetText(TileText(tile));
  const int b = tile.Number();
  rhsNumber = b;
  // Starts at cell 1, not after the first tile: 7 above and 4 below begin at the same cell.
  LayTile(*_bottomControls, tile, b, 1, {});
  if (operation) {
    // Unmirrored the sign reads "first < second"; mirrored, "first > second".
    const platform::Vec2 scale = operation->LocalScale();
    // For 7 then 4 the x scale is negated and the sign reads 7 > 4; for 4 then 7 it stays. The
    // flip is relative to the current scale, so doing it twice would undo it.
    if (b < lhsNumber) operation->SetLocalScale({-scale.x, scale.y});
    operation->SetActive(true);
  }
  AudioController::Play(ZorvikAudio::AfterProcess, 0.0f);
  Narrator::SayComparison(lhsNumber, b);
  if (_refreshButton) _refreshButton->SetActive(true);
  _secondNumberDropped = true;
  Celebrate(operation.Get());
}

platform::Routine ComparisonControls::TutorialRoutine() {
  return DragStepsTutorial({{&_firstNumberDropped, {}}, {&_secondNumberDropped, _fieldInteractableBottom}});
}

}  // namespace game
