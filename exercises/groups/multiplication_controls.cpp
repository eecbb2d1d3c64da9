/*
 * Turns repeated drops of a tile into a running product, with 0 allowed as a factor. Pressing or
 * dragging a tile only writes a preview, and a drop reaches OnNumberDropped through RouteStep.
 * There the base class lays the group, counts it and finishes the step, while the texts and the
 * voice use the numbers those calls leave in lhsNumber and rhsNumber.
 */
#include "exercises/groups/multiplication_controls.h"

#include <string>

#include "platform/world.h"
#include "presentation/voice/narrator.h"
#include "shell/consistent_data.h"
#include "widgets/drag_button.h"
#include "widgets/number_stack_controls.h"

namespace game {

using platform::Ref;

bool MultiplicationControls::TutorialSeen() const { return ConsistentData::MultiplicationTutorial(); }

void MultiplicationControls::MarkTutorialSeen() { ConsistentData::SetMultiplicationTutorial(true); }

void MultiplicationControls::ShowPreview(DragButton& tile) {
  // Once a group is counted the texts hold a real product, which a preview must not overwrite.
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
  if (rhs) rhs->SetText(TileText(tile));
  GetWorld().GetLog().Info("Button: " + std::to_string(tile.Number()));
  // Must precede CountGroup, as the position depends on the groups already laid. It also sets
  // rhsNumber, which the lines below read.
  const float start = LayNextGroup(tile);
  if (_numberStack) _numberStack->HideAllExceptOffset(rhsNumber - 1, static_cast<int>(start));
  CountGroup(tile);
  if (lhs) lhs->SetText(std::to_string(lhsNumber));
  // Both factors are current here: the third drop of 4 gives 3 · 4 = 12.
  if (result) result->SetText(std::to_string(lhsNumber * rhsNumber));
  Narrator::SayProduct(lhsNumber, rhsNumber);
  if (rhsNumber != 0) {
    if (_buttonZero) {
      _buttonZero->ToggleVisibility(false);
      _buttonZero->SetEnabled(false);
    }
  } else {
    // Zero groups of nothing: the zero tile comes back and can be dropped again.
    tile.ReturnToSlot();
    // OnHit disabled the tile before this ran, and FinishGroup neither discards nor replaces a
    // tile of 0, so it has to be made usable again here.
    tile.ToggleDraggable(true);
    tile.ToggleInteractivity(true);
    tile.SetEnabled(true);
  }
  FinishGroup(tile);
}

}  // namespace game
