#include "presentation/localized_text.h"

#include "shell/game_controller.h"

namespace game {

void LocalizedText::SetLocalizedText(Language lang) {
  if (platform::Text* text = _localizedText.Get()) text->SetText(lang == Language::TR ? _turkishText : _englishText);
}

void LocalizedText::Instance_LanguageChanged(Language lang) { SetLocalizedText(lang); }

void LocalizedText::Start() {
  GameController* controller = GameController::Instance();
  if (controller == nullptr || !controller->IsAlive()) {
    SetLocalizedText(Language::EN);
    return;
  }
  SetLocalizedText(controller->Language());
  // Held by handle: a label that goes while quitting cannot unsubscribe, and must not be called after.
  platform::Ref<LocalizedText> self(this);
  controller->LanguageChanged.Subscribe(platform::ListenerKey::OfMember(this, &LocalizedText::Instance_LanguageChanged),
                                        [self](Language lang) {
                                          if (LocalizedText* label = self.Get()) label->Instance_LanguageChanged(lang);
                                        });
  _subscribed = true;
}

void LocalizedText::OnDestroy() {
  // A label that never subscribed has nothing to undo (and must not make a controller now).
  if (!_subscribed) return;
  _subscribed = false;
  // While quitting the controller may be gone; then there is nothing to unsubscribe from.
  GameController* controller = GameController::Instance();
  if (controller == nullptr || !controller->IsAlive()) return;
  controller->LanguageChanged.Unsubscribe(this, &LocalizedText::Instance_LanguageChanged);
}

}  // namespace game
