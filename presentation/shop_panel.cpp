/*
 * Keeps the picture buttons in step with the stored selection. A click only plays the cue and
 * stores the index; the buttons are repainted by the SelectedIconChanged listener. OnEnable fills
 * the cache that listener reads, and Start subscribes it until OnDestroy.
 */
#include "presentation/shop_panel.h"

#include "presentation/audio_controller.h"
#include "shell/consistent_data.h"

namespace game {

void ShopPanel::OnEnable() {
  // Rebuilt on each enabling; if two buttons share a kind, the later one replaces the earlier and
  // alone is repainted.
  _buttonCache.clear();
  for (const platform::Ref<ShopButtonMetadata>& ref : _buttonMetadata)
    if (ShopButtonMetadata* button = ref.Get()) _buttonCache[button->_iconKind] = ref;
  // The event reports changes only, so the current choice is painted here.
  ConsistentData_SelectedIconChanged(ConsistentData::SelectedIconIndex());
}

void ShopPanel::Start() {
  if (_subscribed) return;
  // The listener holds a handle, so a call after the panel is gone does nothing.
  platform::Ref<ShopPanel> self(this);
  ConsistentData::SelectedIconChanged.Subscribe(
      platform::ListenerKey::OfMember(this, &ShopPanel::ConsistentData_SelectedIconChanged), [self](int index) {
        if (ShopPanel* panel = self.Get()) panel->ConsistentData_SelectedIconChanged(index);
      });
  _subscribed = true;
}

void ShopPanel::OnDestroy() {
  if (!_subscribed) return;
  ConsistentData::SelectedIconChanged.Unsubscribe(this, &ShopPanel::ConsistentData_SelectedIconChanged);
  _subscribed = false;
}

void ShopPanel::ConsistentData_SelectedIconChanged(int index) {
  constexpr IconKind kinds[] = {IconKind::Star, IconKind::Banana, IconKind::Flower, IconKind::Football,
                                IconKind::Apple};
  for (IconKind kind : kinds) {
    auto it = _buttonCache.find(kind);
    // A picture without a button on this panel has nothing to show.
    if (it == _buttonCache.end()) continue;
    // Index 2 marks Flower Selected and the others Available; an index outside 0 to 4 selects
    // none.
    if (ShopButtonMetadata* button = it->second.Get())
      button->SetState(index == static_cast<int>(kind) ? ShopButtonState::Selected : ShopButtonState::Available);
  }
}

void ShopPanel::Choose(IconKind kind) {
  AudioController::Play(ZorvikAudio::ButtonPress, 0.0f);
  ConsistentData::SetSelectedIconIndex(static_cast<int>(kind));
}

void ShopPanel::OnStarButtonClicked() { Choose(IconKind::Star); }
void ShopPanel::OnBananaButtonClicked() { Choose(IconKind::Banana); }
void ShopPanel::OnFlowerButtonClicked() { Choose(IconKind::Flower); }
void ShopPanel::OnFootballButtonClicked() { Choose(IconKind::Football); }
void ShopPanel::OnAppleButtonClicked() { Choose(IconKind::Apple); }

}  // namespace game
