#include "exercises/groups/remainder_controls.h"

#include <string>

#include "presentation/audio_controller.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/number_utils.h"
#include "widgets/slide_in.h"

namespace game {

using platform::Ref;

bool RemainderControls::TutorialSeen() const { return ConsistentData::DivisionTutorial(); }

void RemainderControls::MarkTutorialSeen() { ConsistentData::SetDivisionTutorial(true); }

void RemainderControls::NumberSelection(int m) {
  lhsNumber = m;
  if (lhs) lhs->SetText(std::to_string(m));
  if (!_tutorialRoutine) ThawStack();
  const int first = FirstLabel();
  _lineLength = m + 1 - first;
  if (m > 0 && _numberStack) _numberStack->HideAllAfter(m - 1);
  // 10 cells in view up to 10, m cells up to 30, then 30; a number of 0 keeps scale 1. A line from
  // 0 has one cell more than m: the view is brought to the number chosen below.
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
                                            NumberUtils::GetNumberSeries(1, _lineLength, first == 0));
  AudioController::Play(ZorvikAudio::SlideNumberLine, 0.0f);
  if (_bottomControls) _bottomControls->SetAreaWidth(width);
  ShowChosenNumber(m);
  _numberSelected = true;
}

void RemainderControls::ShowChosenNumber(int m) {
  if (!_numberLineControls) return;
  // The rebuilt line keeps the position the decade choice gave it, and the tile line, which could
  // not scroll while it was as narrow as the decades, stayed at its start: it is put where the
  // number line is, or the first groups would be laid out of sight. Then both go to the number
  // chosen, the rightmost cell in view, where the first group will end.
  if (_bottomControls && _numberLineControls->_scrollView)
    _bottomControls->ScrollTo(_numberLineControls->_scrollView->HorizontalNormalizedPosition());
  _numberLineControls->ScrollToNumber(m + 1 - FirstLabel());
}

void RemainderControls::OnNumberDropped(DragButton& tile) {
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

  Ref<RemainderControls> self(this);
  Ref<DragButton> laid(tile);
  auto onPlaced = [self, laid] {
    if (self) self->OnGroupPlaced(laid.Get());
  };
  const float length = static_cast<float>(_lineLength);
  if (_bottomControls) {
    if (resultNumber > 0) {
      // Group k covers the labels r + d·(q − k − 1) + 1 to r + d·(q − k): the first ends at the
      // number chosen and each next one lies right before the last.
      const int startCell = reminderNumber + rhsNumber * (resultNumber - k - 1) + 1 - FirstLabel();
      _bottomControls->PlaceDragButton(tile, static_cast<float>(rhsNumber) / length,
                                       static_cast<float>(startCell) / length, onPlaced, true);
    } else {
      // A number of 0 holds no group: the tile lies on cell 0 alone.
      _bottomControls->PlaceDragButton(tile, 1.0f / length, 0.0f, onPlaced, true);
    }
  }
  tile.Count(placedButtonCount);
  NarrateGroup();
  if (_numberLineControls) {
    const int v = _numberLineControls->VisibleNumberCount();
    int target = lhsNumber + (v / rhsNumber - placedButtonCount - 1) * rhsNumber;
    // The view follows the groups leftwards, one group ahead while two fit in it. Where only one
    // fits (a group more than half the view) that would leave the group just laid out of sight:
    // the view then ends with it.
    const int groupEnd = reminderNumber + rhsNumber * (resultNumber - k);
    if (target < groupEnd) target = groupEnd;
    // Aimed at the cell after the target's label, so that the target ends inside the view.
    _numberLineControls->ScrollToNumber(target + 1 - FirstLabel());
  }
  if (placedButtonCount >= resultNumber) ShowCompletion();
  _numberDropped = true;
}

void RemainderControls::ShowCompletion() {
  if (rhs) rhs->SetText(std::to_string(rhsNumber));
  if (result) result->SetText(std::to_string(resultNumber));
  if (reminder) reminder->SetText(std::to_string(reminderNumber));
  AudioController::Play(ZorvikAudio::AfterProcess, 0.0f);
  // The cells up to the remainder stay bright (none on a line from 1 with nothing left).
  if (_numberLineControls) _numberLineControls->HideAllAfter(reminderNumber - FirstLabel());
  if (_reminderHandle) _reminderHandle->Slide();
  if (_refreshButton) _refreshButton->SetActive(true);
  Celebrate(result ? &result->GetNode() : nullptr);
}

void RemainderControls::OnGroupPlaced(DragButton* tile) {
  if (_numberStack && tile) _numberStack->DiscardButton(*tile, false);
  if (placedButtonCount >= resultNumber) return;
  ThawStack();
  if (_numberStack)
    for (DragButton* fresh : _numberStack->FillNumbers(true)) SubscribeTile(*fresh);
}

}  // namespace game
