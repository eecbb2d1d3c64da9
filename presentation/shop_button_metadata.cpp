/*
 * Records the button's state and toggles its two labels to match, skipping a label that is not
 * set.
 */
#include "presentation/shop_button_metadata.h"

namespace game {

void ShopButtonMetadata::SetState(ShopButtonState state) {
  const bool selected = state == ShopButtonState::Selected;
  if (platform::Node* n = _availableText.Get()) n->SetActive(!selected);
  if (platform::Node* n = _selectedText.Get()) n->SetActive(selected);
  _state = state;
}

}  // namespace game
