#include "exercises/groups/division_controls.h"

#include <string>

#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "shell/consistent_data.h"
#include "shell/game_controller.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/number_utils.h"
#include "widgets/slide_in.h"

namespace game {

using platform::Ref;

bool DivisionControls::TutorialSeen() const { return ConsistentData::DivisionTutorial(); }

void DivisionControls::MarkTutorialSeen() { ConsistentData::SetDivisionTutorial(true); }

bool DivisionControls::IsComplete() const {
  return _undefinedShown || (_bottomButton && placedButtonCount >= resultNumber);
}

bool DivisionControls::AcceptsField(const platform::BoxCollider& box) const {
  return _fieldBox && _fieldBox.Get() == &box;
}

void DivisionControls::RangeSelection(int n) {
  if (_numberLineControls) {
    _numberLineControls->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 101, true));
    // The line is at its start: the cells n − 9 to n come into view.
    _numberLineControls->ScrollByIndex(n - (n % 10) - 9);
  }
  Ref<DivisionControls> self(this);
  BindCells([self](int value) { if (self) self->NumberSelection(value); }, false);
  _rangeSelected = true;
  _selectedRange = n;
  if (_tutorialButton) _tutorialButton->SetActive(false);
}

void DivisionControls::NumberSelection(int m) {
  lhsNumber = m;
  if (lhs) lhs->SetText(std::to_string(m));
  if (!_tutorialRoutine) ThawStack();
  _lineLength = m + 1;
  if (m > 0 && _numberStack) _numberStack->HideAllAfter(m - 1);
  // 10 cells in view up to 10, m cells up to 30, then 30; a dividend of 0 keeps scale 1.
  float scale = 1.0f;
  if (m > 0) {
    scale = 10.0f / static_cast<float>(m);
    if (scale < 0.33333334f)
      scale = 0.33333334f;
    else if (scale > 1.0f)
      scale = 1.0f;
  }
  float width = 0.0f;
  if (_numberLineControls)
    width = _numberLineControls->SetNumbers(false, platform::Color::White(), scale,
                                            NumberUtils::GetNumberSeries(1, m + 1, true));
  AudioController::Play(ZorvikAudio::SlideNumberLine, 0.0f);
  if (_bottomControls) _bottomControls->SetAreaWidth(width);
  _numberSelected = true;
}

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

void DivisionControls::OnNumberDropped(DragButton& tile) {
  if (!_bottomButton) {
    _bottomButton = tile;
    rhsNumber = ParseOrZero(TileText(tile));
    if (rhsNumber <= 0) rhsNumber = tile.Number();
    resultNumber = lhsNumber / rhsNumber;
    reminderNumber = lhsNumber % rhsNumber;
    if (_numberStack) _numberStack->HideAllExcept(rhsNumber - 1);
  }
  const int k = placedButtonCount;
  placedButtonCount = k + 1;
  FreezeStack();

  Ref<DivisionControls> self(this);
  Ref<DragButton> laid(tile);
  auto onPlaced = [self, laid] {
    if (!self) return;
    if (self->_numberStack && laid) self->_numberStack->DiscardButton(*laid, false);
    if (self->placedButtonCount >= self->resultNumber) return;
    self->ThawStack();
    if (self->_numberStack)
      for (DragButton* fresh : self->_numberStack->FillNumbers(true)) self->SubscribeTile(*fresh);
  };
  const float length = static_cast<float>(_lineLength);
  if (_bottomControls) {
    if (resultNumber > 0) {
      const int startCell = reminderNumber + rhsNumber * (resultNumber - k - 1) + 1;
      _bottomControls->PlaceDragButton(tile, static_cast<float>(rhsNumber) / length,
                                       static_cast<float>(startCell) / length, onPlaced, true);
    } else {
      // A dividend of 0 holds no group: the tile lies on cell 0 alone.
      _bottomControls->PlaceDragButton(tile, 1.0f / length, 0.0f, onPlaced, true);
    }
  }
  tile.Count(placedButtonCount);
  Narrator::SayDivisionStep(lhsNumber, rhsNumber, placedButtonCount);
  if (_numberLineControls) {
    const int v = _numberLineControls->VisibleNumberCount();
    const int target = lhsNumber + (v / rhsNumber - placedButtonCount - 1) * rhsNumber;
    // One cell further, so that the group just laid ends inside the view.
    _numberLineControls->ScrollToNumber(target + 1);
  }
  if (placedButtonCount >= resultNumber) {
    if (rhs) rhs->SetText(std::to_string(rhsNumber));
    if (result) result->SetText(std::to_string(resultNumber));
    if (reminder) reminder->SetText(std::to_string(reminderNumber));
    AudioController::Play(ZorvikAudio::AfterProcess, 0.0f);
    if (_numberLineControls) _numberLineControls->HideAllAfter(reminderNumber);
    if (_reminderHandle) _reminderHandle->Slide();
    if (_refreshButton) _refreshButton->SetActive(true);
  }
  _numberDropped = true;
}

int DivisionControls::PickNumberIndex() {
  // The cells in view after the decade choice, n − 9 to n: never cell 0, never past the end.
  return GetWorld().Rng().Range(_selectedRange - 9, _selectedRange + 1);
}

}  // namespace game
