#include "shell/game_controller.h"

#include "platform/world.h"
#include "presentation/audio_controller.h"
#include "shell/consistent_data.h"

namespace game {

namespace {
// The start-up sequence (audio, theme, main menu) belongs to the process, not to one controller:
// a controller rebuilt from the menu's template must not open the menu again.
bool s_startupDone = false;
}  // namespace

void GameController::SetLanguage(game::Language language) {
  if (language == _language) return;
  _language = language;
  LanguageChanged.Raise(language);
}

game::Language GameController::LanguageForCulture(const std::string& culture) {
  return culture == "tr-TR" ? game::Language::TR : game::Language::EN;
}

const platform::Sprite* GameController::SelectedIcon() {
  const int index = ConsistentData::SelectedIconIndex();
  if (index >= 0 && index < static_cast<int>(_availableIcons.size())) return _availableIcons[static_cast<size_t>(index)];
  // A stored index from elsewhere (an older file, a hand edit): count with the star, say so once.
  if (!_warnedIcon) {
    _warnedIcon = true;
    GetWorld().GetLog().Warning("Selected icon index " + std::to_string(index) +
                                " has no picture; the tiles show the star.");
  }
  return _availableIcons.empty() ? nullptr : _availableIcons.front();
}

void GameController::Start() {
  platform::World& world = GetWorld();
  const std::string culture = world.CultureName();

  // Only a root survives screen changes, so a controller made under a screen moves out first.
  platform::Node& node = GetNode();
  if (node.Parent() != nullptr) node.SetParent(nullptr, true);
  node.MarkPersistent();

  world.GetLog().Info("Current Culture: " + culture);

  // Assigned directly and announced even when unchanged: labels that started earlier catch up.
  _language = LanguageForCulture(culture);
  LanguageChanged.Raise(_language);

  if (s_startupDone) return;
  s_startupDone = true;

  if (AudioController* audio = AudioController::Instance()) {
    audio->Initialize();
    audio->StartRoutine(audio->PlayMusicDelayed(ZorvikAudio::TolvenarixTheme, 3.0f));
  }
  world.OpenScreen("MainMenu");
}

}  // namespace game
