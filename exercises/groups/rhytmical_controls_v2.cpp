#include "exercises/groups/rhytmical_controls_v2.h"

#include <string>

#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/number_utils.h"
#include "widgets/slide_in.h"

namespace game {

using platform::Ref;

bool RhytmicalControlsv2::TutorialSeen() const { return ConsistentData::DivisionTutorial(); }

void RhytmicalControlsv2::MarkTutorialSeen() { ConsistentData::SetDivisionTutorial(true); }

void RhytmicalControlsv2::RangeSelection(int n) {
  if (_numberLineControls) {
    _numberLineControls->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 100, false));
    // The cells n + 1 to n + 10 come into view (91 to 100 for the decade 100: the line ends there).
    _numberLineControls->ScrollByIndex((n / 10) * 10);
  }
  Ref<RhytmicalControlsv2> self(this);
  BindCells([self](int value) { if (self) self->NumberSelection(value); }, false);
  _selectedRange = n;
  _rangeSelected = true;
  if (_tutorialButton) _tutorialButton->SetActive(false);
}

void RhytmicalControlsv2::NumberSelection(int m) {
  lhsNumber = m;
  if (lhs) lhs->SetText(std::to_string(m));
  if (!_tutorialRoutine) ThawStack();
  _lineLength = m;
  if (_numberStack) _numberStack->HideAllAfter(m - 1);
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
                                            NumberUtils::GetNumberSeries(1, m, false));
  AudioController::Play(ZorvikAudio::SlideNumberLine, 0.0f);
  if (_bottomControls) _bottomControls->SetAreaWidth(width);
  _numberSelected = true;
}

void RhytmicalControlsv2::OnNumberDropped(DragButton& tile) {
  if (!_bottomButton) {
    _bottomButton = tile;
    rhsNumber = ParseOrZero(TileText(tile));
    if (rhsNumber <= 0) rhsNumber = tile.Number() > 0 ? tile.Number() : 1;
    resultNumber = lhsNumber / rhsNumber;
    reminderNumber = lhsNumber % rhsNumber;
    if (_numberStack) _numberStack->HideAllExcept(rhsNumber - 1);
  }
  const int k = placedButtonCount;
  placedButtonCount = k + 1;
  FreezeStack();

  Ref<RhytmicalControlsv2> self(this);
  Ref<DragButton> laid(tile);
  auto onPlaced = [self, laid] {
    if (!self) return;
    if (self->_numberStack && laid) self->_numberStack->DiscardButton(*laid, false);
    if (self->placedButtonCount >= self->resultNumber) return;
    self->ThawStack();
    if (self->_numberStack)
      for (DragButton* fresh : self->_numberStack->FillNumbers(true)) self->SubscribeTile(*fresh);
  };
  const float length = static_cast<float>(_lineLength > 0 ? _lineLength : 1);
  if (_bottomControls) {
    // The line starts at 1: jump k covers r + d·(q − k − 1) + 1 to r + d·(q − k).
    const int startIndex = reminderNumber + rhsNumber * (resultNumber - k - 1);
    _bottomControls->PlaceDragButton(tile, static_cast<float>(rhsNumber) / length,
                                     static_cast<float>(startIndex) / length, onPlaced, true);
  }
  tile.Count(placedButtonCount);
  Narrator::SayJumpsStep(lhsNumber, rhsNumber, placedButtonCount);
  if (_numberLineControls) {
    const int v = _numberLineControls->VisibleNumberCount();
    _numberLineControls->ScrollToNumber(lhsNumber + (v / rhsNumber - placedButtonCount - 1) * rhsNumber);
  }
  if (placedButtonCount >= resultNumber) {
    if (rhs) rhs->SetText(std::to_string(rhsNumber));
    if (result) result->SetText(std::to_string(resultNumber));
    if (reminder) reminder->SetText(std::to_string(reminderNumber));
    AudioController::Play(ZorvikAudio::AfterProcess, 0.0f);
    if (_numberLineControls) _numberLineControls->HideAllAfter(reminderNumber - 1);
    if (_reminderHandle) _reminderHandle->Slide();
    if (_refreshButton) _refreshButton->SetActive(true);
  }
  _numberDropped = true;
}

int RhytmicalControlsv2::PickNumberIndex() {
  // The ten cells in view after the decade choice (91 to 100 for the decade 100).
  int first = (_selectedRange / 10) * 10;
  if (_numberLineControls) {
    const int last = _numberLineControls->NumberCount() - _numberLineControls->VisibleNumberCount();
    if (first > last) first = last;
  }
  if (first < 0) first = 0;
  return GetWorld().Rng().Range(first, first + 10);
}

}  // namespace game
