#pragma once
// GameController: runs the start-up sequence once per process (language, audio, theme, main menu)
// and then answers which language is in force, which counting picture is selected and which
// template builds the tutorial hand.

#include <vector>

#include "platform/event.h"
#include "platform/node.h"
#include "platform/sprite.h"
#include "shell/language.h"
#include "shell/singleton.h"

namespace game {

class GameController : public Singleton<GameController> {
 public:
  static constexpr const char* kTypeName = "GameController";

  // Configured on the start-up screen: the counting pictures, by selected icon index
  // (0 star, 1 banana, 2 flower, 3 football, 4 apple), and the tutorial hand's template.
  std::vector<const platform::Sprite*> _availableIcons;
  platform::Template _tutorialHand;

  // Raised when start-up decides the language and on every real change afterwards.
  platform::Event<game::Language> LanguageChanged;

  // The language in force.
  game::Language Language() const { return _language; }
  // Changes the language; raises LanguageChanged only when the value differs.
  void SetLanguage(game::Language language);
  // The same change, written as a set of Language.
  void Language(game::Language language) { SetLanguage(language); }

  // The picture the tiles count with: the stored index into _availableIcons; an index outside them
  // gives the first picture (the star) and one warning.
  const platform::Sprite* SelectedIcon();
  // The template exercise screens instantiate for their tutorial hand.
  platform::Template TutorialHandTemplate() const { return _tutorialHand; }

  // The language for a culture name: "tr-TR" exactly gives TR, everything else EN.
  static game::Language LanguageForCulture(const std::string& culture);

 protected:
  void Start() override;

 private:
  game::Language _language = game::Language::TR;
  bool _warnedIcon = false;
};

}  // namespace game
