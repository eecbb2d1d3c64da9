#include "exercises/groups/rythmical_controls_v2.h"

#include <string>

#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/number_utils.h"

namespace game {

using platform::Ref;

bool RythmicalControlsv2::TutorialSeen() const { return ConsistentData::RythmicalTutorial(); }

void RythmicalControlsv2::MarkTutorialSeen() { ConsistentData::SetRythmicalTutorial(true); }

void RythmicalControlsv2::BuildDecadeLine(int n) {
  if (!_numberLineControls) return;
  // 100 / 101: ten of the cells 0 to 100 in view.
  const float width = _numberLineControls->SetNumbers(false, platform::Color::White(),
                                                      100.0f / static_cast<float>(_lineLength),
                                                      NumberUtils::GetNumberSeries(1, 101, true));
  if (_bottomControls) _bottomControls->SetAreaWidth(width);
  // The line is at its start: the cells n − 10 to n − 1 come into view.
  _numberLineControls->ScrollByIndex(n - (n % 10) - 10);
}

void RythmicalControlsv2::NumberSelection(int s) {
  if (!_tutorialRoutine) ThawStack();
  AudioController::Play(ZorvikAudio::SlideNumberLine, 0.0f);
  if (_numberLineControls) {
    _numberLineControls->HideAllExcept(s);
    _startingNumber = _numberLineControls->At(s);
  }
  GetWorld().GetLog().Info(std::to_string(_startingNumber ? _startingNumber->Value() : s));
  // Counting goes on from the number tapped, also when it is the count reached so far.
  _currentCount = s;
  _numberSelected = true;
}

bool RythmicalControlsv2::IsForward(const DragButton& tile) const {
  // Measured from the cell of the count reached: the one cell at full alpha, which the line keeps
  // in view. Before the first jump that is the starting cell.
  Number* from = _numberLineControls ? _numberLineControls->At(_currentCount) : nullptr;
  if (!from) from = _startingNumber.Get();
  if (!from) return true;
  const float dx = tile.GetNode().WorldPosition().x - from->GetNode().WorldPosition().x;
  return dx >= 0.0f;
}

void RythmicalControlsv2::DragButton_DragStarted(DragButton& tile, const platform::PointerEventData& data) {
  DecadeChoiceControls::DragButton_DragStarted(tile, data);
  if (!_numberLineControls || !_numberLineControls->_viewPort || !_startingNumber) return;
  const Number* count = _numberLineControls->At(_currentCount);
  if (!count) return;
  const platform::Rect cell = count->GetNode().WorldRect();
  const platform::Rect window = _numberLineControls->_viewPort->WorldRect();
  if (cell.x >= window.x && cell.XMax() <= window.XMax()) return;
  // The count's cell in the middle of the view.
  _numberLineControls->ScrollToNumber(_currentCount + _numberLineControls->VisibleNumberCount() / 2);
}

void RythmicalControlsv2::Update() { ShowJumpPreview(); }

void RythmicalControlsv2::ShowJumpPreview() {
  const DragButton* tile = _selectedDragButton.Get();
  // Only a tile held over the field would jump if let go.
  const bool overField = tile && _fieldInteractable &&
                         tile->GetNode().WorldRect().Overlaps(_fieldInteractable->WorldRect());
  const bool dragging = overField && tile->Dragging() && _startingNumber && !_over && tile->Number() > 0;
  const bool forward = dragging && IsForward(*tile);
  int landing = -1;
  if (dragging) {
    landing = forward ? _currentCount + tile->Number() : _currentCount - tile->Number();
    // A jump off the line would be sent back: there is nowhere to point.
    if (landing < 0 || landing > kLastCell) landing = -1;
  }
  if (landing != _previewCell) {
    if (_numberLineControls && _previewCell >= 0 && _previewCell < _numberLineControls->NumberCount())
      if (Number* cell = _numberLineControls->At(_previewCell)) cell->Highlight(false);
    _previewCell = landing;
    if (_numberLineControls && landing >= 0 && landing < _numberLineControls->NumberCount())
      if (Number* cell = _numberLineControls->At(landing)) cell->Highlight(true);
  }
  ShowGuide(dragging ? tile : nullptr, forward);
}

void RythmicalControlsv2::ShowGuide(const DragButton* dragged, bool forward) {
  if (!_jumpGuide) return;
  if (_jumpGuide->ActiveSelf() != (dragged != nullptr)) _jumpGuide->SetActive(dragged != nullptr);
  if (_fieldHint && _fieldHint->ActiveSelf() != (dragged == nullptr)) _fieldHint->SetActive(dragged == nullptr);
  if (!dragged || !_numberLineControls) return;
  const Number* count = _numberLineControls->At(_currentCount);
  const platform::Node* field = _jumpGuide->Parent();
  if (!count || !field) return;
  // The mark stands under the count's cell, kept on the field.
  const platform::Rect area = field->WorldRect();
  float x = count->GetNode().WorldRect().Center().x;
  if (x < area.x) x = area.x;
  if (x > area.XMax()) x = area.XMax();
  _jumpGuide->SetWorldPosition({x, _jumpGuide->WorldPosition().y});
  const std::string n = std::to_string(dragged->Number());
  // The way the tile would jump reads at full strength, the other way faintly.
  if (_backText) {
    _backText->SetText("\u2190 " + n);
    _backText->SetColor(_backText->GetColor().WithAlpha(forward ? 0.25f : 1.0f));
  }
  if (_forwardText) {
    _forwardText->SetText(n + " \u2192");
    _forwardText->SetColor(_forwardText->GetColor().WithAlpha(forward ? 1.0f : 0.25f));
  }
}

void RythmicalControlsv2::OnHit(DragButton& tile) {
  const int n = tile.Number();
  const int next = IsForward(tile) ? _currentCount + n : _currentCount - n;
  if (!_startingNumber || n <= 0 || next < 0 || next > kLastCell) {
    OnMiss(tile);
    return;
  }
  DecadeChoiceControls::OnHit(tile);
}

void RythmicalControlsv2::OnNumberDropped(DragButton& tile) {
  const int n = tile.Number();
  if (!_bottomButton) {
    _bottomButton = tile;
    if (_numberStack) _numberStack->HideAllExcept(n - 1);
  }
  placedButtonCount += 1;
  FreezeStack();
  const bool forward = IsForward(tile);
  const int s = _currentCount;
  // A jump covers the cells between the count it leaves and the count it reaches, after the
  // smaller one: forward s + 1 .. s + n, back s − n + 1 .. s. Going back and then forward by the
  // same tile lays the second bar right over the first.
  const int startCell = forward ? s + 1 : s - n + 1;
  const int count = forward ? s + n : s - n;
  _currentCount = count;
  Narrator::SayOperand(count);
  const float length = static_cast<float>(_lineLength);
  Ref<RythmicalControlsv2> self(this);
  Ref<DragButton> laid(tile);
  if (_bottomControls)
    _bottomControls->PlaceDragButton(
        tile, static_cast<float>(n) / length, static_cast<float>(startCell) / length,
        [self, laid, count, n, forward] {
          if (self) self->OnJumpPlaced(laid.Get(), count, n, forward);
        },
        true);
  _numberDropped = true;
}

void RythmicalControlsv2::OnJumpPlaced(DragButton* tile, int currentCount, int n, bool forward) {
  if (_numberStack && tile) _numberStack->DiscardButton(*tile, false);
  const bool over = forward ? currentCount >= kLastCell : currentCount - n < 0;
  if (over) {
    _over = true;
    Narrator::SayCountFrom(_startingNumber ? _startingNumber->Value() : currentCount, n, currentCount);
    if (_refreshButton) _refreshButton->SetActive(true);
  } else {
    ThawStack();
    if (_numberStack)
      for (DragButton* fresh : _numberStack->FillNumbers(true)) SubscribeTile(*fresh);
  }
  if (_numberLineControls) {
    _numberLineControls->ScrollByIndex(forward ? n : -n);
    _numberLineControls->HideAllExcept(currentCount);
  }
  if (over) Celebrate(CellNode(currentCount));
}

int RythmicalControlsv2::PickNumberIndex() {
  // The cells in view after the decade choice, n − 10 to n − 1, without 0.
  return GetWorld().Rng().Range(_selectedRange - 9, _selectedRange);
}

int RythmicalControlsv2::TutorialTileBound() const {
  return _startingNumber ? _startingNumber->Value() : _currentCount;
}

}  // namespace game
