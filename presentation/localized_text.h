#pragma once
// LocalizedText: a label that shows its Turkish or English wording, following the game's language.

#include <string>

#include "platform/component.h"
#include "platform/graphic.h"
#include "platform/ref.h"
#include "shell/language.h"

namespace game {

class LocalizedText : public platform::Component {
 public:
  // Configured on the screen.
  std::string _turkishText;
  std::string _englishText;
  platform::Ref<platform::Text> _localizedText;

  // Puts the wording for `lang` into the label (Turkish for TR, English otherwise).
  void SetLocalizedText(Language lang);
  // Listener of the game controller's LanguageChanged.
  void Instance_LanguageChanged(Language lang);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool _subscribed = false;
};

}  // namespace game
