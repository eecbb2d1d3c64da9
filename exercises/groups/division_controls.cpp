/*
 * Fits the shared division steps to a line that starts at 0 and gives a tile of 0 its own outcome.
 * A chosen number passes through to the base class, while a drop enters at RouteStep and goes
 * either to the base's OnNumberDropped or to ShowUndefined. The second path lays and counts no
 * group; _undefinedShown alone makes the screen complete until another number is chosen.
 */
#include "exercises/groups/division_controls.h"

#include <string>

#include "platform/world.h"
#include "presentation/voice/narrator.h"
#include "shell/game_controller.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/number_utils.h"

namespace game {

using platform::Ref;

bool DivisionControls::IsComplete() const { return _undefinedShown || RemainderControls::IsComplete(); }

bool DivisionControls::AcceptsField(const platform::BoxCollider& box) const {
  return _fieldBox && _fieldBox.Get() == &box;
}

// For n = 40 the step is 40 − 0 − 9 = 31, which brings the cells 31 to 40 into view.
void DivisionControls::BuildDecadeLine(int n) {
  if (!_numberLineControls) return;
  _numberLineControls->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 101, true));
  // The line is at its start: the cells n − 9 to n come into view.
  _numberLineControls->ScrollByIndex(n - (n % 10) - 9);
}

void DivisionControls::NumberSelection(int m) {
  if (_undefinedShown) {
    // "5 ÷ 0 = Undefined" must not stand beside groups of 2.
    if (rhs) rhs->SetText("");
    if (result) result->SetText("");
    _undefinedShown = false;
  }
  RemainderControls::NumberSelection(m);
}

// A first tile of 0 must not reach OnNumberDropped, which replaces an unusable divisor by 1 and
// would lay a group of one cell.
void DivisionControls::RouteStep(DragButton& tile) {
  if (tile.Number() <= 0)
    ShowUndefined(tile);
  else
    OnNumberDropped(tile);
}

void DivisionControls::ShowUndefined(DragButton& tile) {
  GameController* gameController = GameController::Instance();
  const bool english = gameController && gameController->Language() == Language::EN;
  if (result) result->SetText(english ? "Undefined" : "Tanımsız");
  if (rhs) rhs->SetText("0");
  if (_numberLineControls) _numberLineControls->HideAllAfter(0);
  if (_numberStack) _numberStack->HideAll();
  if (_buttonZero) _buttonZero->ToggleVisibility(false);
  if (_refreshButton) _refreshButton->SetActive(true);
  tile.ReturnToSlot();
  Narrator::SayDivisionByZero(lhsNumber);
  _undefinedShown = true;
}

void DivisionControls::NarrateGroup() { Narrator::SayDivisionStep(lhsNumber, rhsNumber, placedButtonCount); }

// The upper bound is exclusive, hence the + 1: decade 30 gives 21 to 30. On a line from 0 an index
// equals its label.
int DivisionControls::PickNumberIndex() {
  // The cells in view after the decade choice, n − 9 to n: never cell 0, never past the end.
  return GetWorld().Rng().Range(_selectedRange - 9, _selectedRange + 1);
}

}  // namespace game
