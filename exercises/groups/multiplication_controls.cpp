#include "exercises/groups/multiplication_controls.h"

#include <string>

#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "presentation/voice/narrator.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"

namespace game {

using platform::Ref;

bool MultiplicationControls::TutorialSeen() const { return ConsistentData::MultiplicationTutorial(); }

void MultiplicationControls::MarkTutorialSeen() { ConsistentData::SetMultiplicationTutorial(true); }

void MultiplicationControls::ShowPreview(DragButton& tile) {
  if (_placedButtonCount != 0) return;
  if (rhs) rhs->SetText(TileText(tile));
  if (lhs) lhs->SetText("0");
  if (result) result->SetText("0");
}

void MultiplicationControls::DragButton_DragStarted(DragButton& tile, const platform::PointerEventData&) {
  _selectedDragButton = tile;
  ShowPreview(tile);
}

void MultiplicationControls::DragButton_PointerDown(DragButton& tile, const platform::PointerEventData&) {
  ShowPreview(tile);
}

void MultiplicationControls::ListenToFreshTile(DragButton& tile) {
  SubscribeTile(tile);
  Ref<MultiplicationControls> self(this);
  tile.PointerDown.Subscribe(platform::ListenerKey::Of(this, 12),
                             [self](DragButton& t, platform::PointerEventData& data) {
                               if (self) self->DragButton_PointerDown(t, data);
                             });
}

void MultiplicationControls::OnNumberDropped(DragButton& tile) {
  const int k = _placedButtonCount;
  if (rhs) rhs->SetText(TileText(tile));
  const int n = tile.Number();
  rhsNumber = n;
  const float length = static_cast<float>(_lineLength);
  const float start = static_cast<float>(n * k + 1) / length;
  GetWorld().GetLog().Info("Button: " + std::to_string(n));
  if (n != 0 && _bottomControls)
    _bottomControls->PlaceDragButton(tile, static_cast<float>(rhsNumber) / length, start, OnPlacedCallback(), true);
  if (_numberStack) _numberStack->HideAllExceptOffset(rhsNumber - 1, static_cast<int>(start));
  _placedButtonCount = k + 1;
  _bottomButton = tile;
  lhsNumber = k + 1;
  if (lhs) lhs->SetText(std::to_string(lhsNumber));
  if (result) result->SetText(std::to_string(lhsNumber * rhsNumber));
  AudioController::Play(ZorvikAudio::AfterProcess, 0.0f);
  Narrator::SayProduct(lhsNumber, rhsNumber);
  if (n != 0) {
    _bottomButton->CountRight(_placedButtonCount);
    if (_numberStack) {
      _numberStack->DiscardButton(tile, false);
      for (DragButton* fresh : _numberStack->FillNumbers(true)) ListenToFreshTile(*fresh);
    }
    if (_buttonZero) {
      _buttonZero->ToggleVisibility(false);
      _buttonZero->SetEnabled(false);
    }
  } else {
    // Zero groups of nothing: the zero tile comes back and can be dropped again.
    tile.ReturnToSlot();
    tile.ToggleDraggable(true);
    tile.ToggleInteractivity(true);
    tile.SetEnabled(true);
  }
  const int p = lhsNumber * rhsNumber;
  ShowCount(p);
  if (_numberLineControls) _numberLineControls->HideAllExcept(p);
  FreezeStack();
  if (_refreshButton) _refreshButton->SetActive(true);
  _numberDropped = true;
  if (_tutorialButton) _tutorialButton->SetActive(false);
}

}  // namespace game
