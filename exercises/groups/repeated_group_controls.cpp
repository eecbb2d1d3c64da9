/*
 * Lays equal groups side by side from cell 1 of a line that starts at 0, and keeps count of them.
 * A drop goes from OnHit to the subclass's RouteStep, which has to call LayNextGroup, CountGroup
 * and FinishGroup in that order: the first needs the old count, the last the new one. FinishGroup
 * freezes the stack, and the callback given to the tile line decides after the placement whether
 * it may be used again. The tutorial waits on _numberDropped, which FinishGroup sets.
 */
#include "exercises/groups/repeated_group_controls.h"

#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/number_utils.h"
#include "widgets/tutorial_hand.h"

namespace game {

using platform::Ref;

RepeatedGroupControls::RepeatedGroupControls() : ExerciseControls(kLineLength) {}

bool RepeatedGroupControls::IsComplete() const {
  // Complete when one more group would pass 100: three groups of 30 end at 90, and 30 · 4 = 120 no
  // longer fits. A factor of 0 never completes.
  return _placedButtonCount > 0 && rhsNumber > 0 && rhsNumber * (_placedButtonCount + 1) > 100;
}

void RepeatedGroupControls::Start() {
  if (_refreshButton) _refreshButton->SetActive(false);
  InitializeConfiguredTiles(false);
  ClearTexts();
  // 100 / 101: ten of the 101 cells are in view at once.
  const float width = BuildNumberLine(100.0f / static_cast<float>(_lineLength));
  if (_bottomControls) _bottomControls->SetAreaWidth(width);
  ListenToArrows(*this, _leftArrow.Get(), _rightArrow.Get());
  StartTutorialIfUnseen();
}

void RepeatedGroupControls::Update() {
  // The keys step the line exactly as the arrow buttons do.
  const platform::InputState& input = GetWorld().Input();
  // Left is tested first, so both keys going down in one frame step the line left only.
  if (input.KeyWentDown(platform::Key::Left))
    OnLeftArrowClicked();
  else if (input.KeyWentDown(platform::Key::Right))
    OnRightArrowClicked();
}

void RepeatedGroupControls::OnLeftArrowClicked() {
  if (_numberLineControls) _numberLineControls->ScrollByIndex(-1);
  AudioController::Play(ZorvikAudio::SlideNumberLine, 0.0f);
}

void RepeatedGroupControls::OnRightArrowClicked() {
  if (_numberLineControls) _numberLineControls->ScrollByIndex(1);
  AudioController::Play(ZorvikAudio::SlideNumberLine, 0.0f);
}

void RepeatedGroupControls::SetBottomLineNumberCount(int count) {
  // A count of 0 or less is turned away before it becomes the divisor of the scale. At scale 1 ten
  // cells are in view, so a count of 20 gives 0.5.
  if (!_numberLineControls || count <= 0) return;
  const float width = _numberLineControls->SetNumbers(false, platform::Color::White(), 10.0f / static_cast<float>(count),
                                                      NumberUtils::GetNumberSeries(1, 101, true));
  if (!_bottomControls) return;
  _bottomControls->SetAreaWidth(width);
  // The tile just laid is laid again while its first slide still runs; both run, the newer wins,
  // and the first one's completion still thaws the stack.
  _bottomControls->ResizeDragButtons(101, true);
}

void RepeatedGroupControls::ShowCount(int p) {
  // Either scrolls or zooms out, not both. It scrolls when p is below the visible count or another
  // increment would exceed the maximum. On a line from 0, label p is cell number p + 1.
  if (p < _currentVisibleNumberCount ||
      _currentVisibleNumberCount + _visibleNumberCountIncrements > _maxVisibleNumberCount) {
    if (_numberLineControls) _numberLineControls->ScrollToNumber(p + 1);
  } else {
    _currentVisibleNumberCount += _visibleNumberCountIncrements;
    SetBottomLineNumberCount(_currentVisibleNumberCount);
  }
}

float RepeatedGroupControls::LayNextGroup(DragButton& tile) {
  const int k = _placedButtonCount;
  const int n = tile.Number();
  rhsNumber = n;
  const float length = static_cast<float>(_lineLength);
  // Cell 0 is left free by the + 1. With two groups of 5 laid, the third starts at (5 · 2 + 1) /
  // 101 and covers the cells 11 to 15.
  const float start = static_cast<float>(n * k + 1) / length;
  // A tile of 0 has no width and is not placed, so no callback comes to release the stack that
  // FinishGroup freezes.
  if (n != 0 && _bottomControls)
    _bottomControls->PlaceDragButton(tile, static_cast<float>(n) / length, start, OnPlacedCallback(), true);
  return start;
}

void RepeatedGroupControls::CountGroup(DragButton& tile) {
  _bottomButton = tile;
  _placedButtonCount += 1;
  lhsNumber = _placedButtonCount;
}

void RepeatedGroupControls::FinishGroup(DragButton& tile) {
  AudioController::Play(ZorvikAudio::AfterProcess, 0.0f);
  if (rhsNumber != 0) {
    tile.CountRight(_placedButtonCount);
    if (_numberStack) {
      _numberStack->DiscardButton(tile, false);
      // The refilled tiles need their subscriptions, or their drags and drops would not reach this
      // screen.
      for (DragButton* fresh : _numberStack->FillNumbers(true)) ListenToFreshTile(*fresh);
    }
  }
  const int p = lhsNumber * rhsNumber;
  ShowCount(p);
  if (_numberLineControls) _numberLineControls->HideAllExcept(p);
  // Follows the refill so that the fresh tiles are held back too, until the placement callback
  // runs.
  FreezeStack();
  if (_refreshButton) _refreshButton->SetActive(true);
  _numberDropped = true;
  if (_tutorialButton) _tutorialButton->SetActive(false);
  // The last group that fits on the line ends the exercise.
  if (IsComplete()) Celebrate(CellNode(p));
}

std::function<void()> RepeatedGroupControls::OnPlacedCallback() {
  Ref<RepeatedGroupControls> self(this);
  return [self] {
    if (!self || !self->_numberStack) return;
    // The next group must still end on the line's last cell or before it.
    const bool allowed = self->rhsNumber * (self->_placedButtonCount + 1) <= 100;
    self->_numberStack->ToggleDraggableButtons(allowed, allowed);
  };
}

void RepeatedGroupControls::OnHit(DragButton& tile) {
  // Disabled before RouteStep, because MultiplicationControls enables a tile of 0 again in there;
  // the reverse order would leave it dead.
  tile.SetEnabled(false);
  tile.ToggleFit(true);
  RouteStep(tile);
}

platform::Routine RepeatedGroupControls::TutorialRoutine() {
  co_await WaitForScreen();
  const platform::Vec2 destination = CaptureTarget();
  if (!_numberDropped) {
    Instruct(0);
    if (_tutorialHand && _tutorialDragButton)
      _tutorialHand->MoveTo(TouchPoint(_tutorialDragButton->GetNode()), destination);
    co_await platform::WaitUntil([this] { return _numberDropped; });
  }
  if (_tutorialHand) {
    _tutorialHand->StopTween();
    _tutorialHand->GetNode().Destroy();
  }
  // Emptied once its node is destroyed, so that later tests of the hand fail instead of reaching a
  // destroyed node.
  _tutorialHand.Reset();
  MarkTutorialSeen();
}

}  // namespace game
