// The language the game speaks: decided from the device's culture at start-up, shown by every label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_test_support.h"
#include "screens/screen_builders.h"
#include "shell/game_controller.h"

namespace {

using game::GameController;
using game::Language;
using menu_test::BootToMenu;
using menu_test::LabelOf;

struct CultureCase {
  // Handed to the harness as it stands and looked for unchanged in the log.
  const char* culture;
  Language expected;
};

class CultureToLanguage : public ::testing::TestWithParam<CultureCase> {};

// Follows one culture through three places: the controller's language, the line in the log and the
// wording on a card.
TEST_P(CultureToLanguage, OnlyExactlyTrTRPlaysInTurkish) {
  GameHarness::Options options;
  options.culture = GetParam().culture;
  GameHarness game(options);
  BootToMenu(game);
  GameController* controller = GameController::Instance();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->Language(), GetParam().expected);
  // Exactly one line, so the culture is logged once for each start-up and with its letter case
  // kept.
  EXPECT_EQ(menu_test::CountLines(game, std::string("Current Culture: ") + GetParam().culture, platform::LogLevel::Info), 1);
  // What the child reads on the first card follows.
  EXPECT_EQ(LabelOf(game, "AdditionTwoButton"),
            GetParam().expected == Language::TR ? "İki Sayı Toplama" : "Add Two Numbers");
}

// The cases near tr-TR leave out the region, change it or change the letter case, and all of them
// must give English. They are named by index because a hyphen is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Cultures, CultureToLanguage,
                         ::testing::Values(CultureCase{"tr-TR", Language::TR}, CultureCase{"tr", Language::EN},
                                           CultureCase{"tr-CY", Language::EN}, CultureCase{"TR-tr", Language::EN},
                                           CultureCase{"tr-tr", Language::EN}, CultureCase{"en-US", Language::EN},
                                           CultureCase{"", Language::EN}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Language, StartUpAnnouncesTurkishEvenThoughItWasAlreadyTurkishAndALaterSameSetIsSilent) {
  GameHarness::Options options;
  options.culture = "tr-TR";
  GameHarness game(options);
  // Loads the screen without running a frame, unlike Boot, so the listener can be in place before
  // start-up decides the language.
  game.World().LoadFirstScreen(game::BuildStartupScreen);
  GameController* controller = game.World().FindFirst<GameController>(true);
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->Language(), Language::TR);  // before start-up decides
  std::vector<Language> heard;
  // The address of the list serves as the listener's key, and the callback writes to the list by
  // reference. The list is declared after the game and so dies first, which is why the listener is
  // removed at the end of the test.
  controller->LanguageChanged.Subscribe(platform::ListenerKey::Of(&heard), [&](Language l) { heard.push_back(l); });
  game.RunFrames(2);
  EXPECT_EQ(heard, std::vector<Language>{Language::TR});
  controller->SetLanguage(Language::TR);
  EXPECT_EQ(heard.size(), 1u);
  controller->SetLanguage(Language::EN);
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(heard, (std::vector<Language>{Language::TR, Language::EN}));
  controller->LanguageChanged.Unsubscribe(platform::ListenerKey::Of(&heard));
}

TEST(Language, AChangeOfLanguagePutsTheOtherWordingIntoEveryOpenLabelAtOnce) {
  GameHarness game;  // an English device
  BootToMenu(game);
  GameController* controller = GameController::Instance();
  ASSERT_NE(controller, nullptr);
  std::vector<Language> heard;
  controller->LanguageChanged.Subscribe(platform::ListenerKey::Of(&heard), [&](Language l) { heard.push_back(l); });
  // With an argument this overload sets the language; without one it reads it.
  controller->Language(Language::EN);  // the language in force: nothing to announce
  EXPECT_TRUE(heard.empty());
  controller->Language(Language::TR);
  EXPECT_EQ(heard, std::vector<Language>{Language::TR});
  EXPECT_EQ(controller->Language(), Language::TR);
  // No frame has run: the open labels changed inside the set.
  EXPECT_EQ(LabelOf(game, "AdditionTwoButton"), "İki Sayı Toplama");
  EXPECT_EQ(LabelOf(game, "Title"), "Sayı Yolu");
  EXPECT_EQ(LabelOf(game, "SettingsLabel"), "Ayarlar");
  controller->LanguageChanged.Unsubscribe(platform::ListenerKey::Of(&heard));
}

// Every fixed label of the menu and its panels, in both languages.
struct Wording {
  // Handed to LabelOf to find the label, and printed when a wording does not match.
  const char* node;
  const char* tr;
  const char* en;
};

// The wordings are written out here and not read from the game, so a changed label has to be
// changed here too.
constexpr Wording kWordings[] = {
    {"Title", "Sayı Yolu", "Number Path"},
    {"AdditionTwoButton", "İki Sayı Toplama", "Add Two Numbers"},
    {"AdditionThreeButton", "Üç Sayı Toplama", "Add Three Numbers"},
    {"SubtractionButton", "Çıkarma", "Subtraction"},
    {"MultiplicationButton", "Çarpma", "Multiplication"},
    {"DivisionButton", "Bölme", "Division"},
    {"ComparisonButton", "Karşılaştırma", "Comparison"},
    {"RythmicalButton", "Ritmik Sayma", "Skip Counting"},
    {"SettingsLabel", "Ayarlar", "Settings"},
    {"ShopLabel", "Resimler", "Pictures"},
    {"SoundRow", "Ses Efektleri", "Sound Effects"},
    {"MusicRow", "Müzik", "Music"},
};

// One game per process: the two languages are two cases.
class MenuWordings : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuWordings, EveryMenuLabelShowsItsTurkishOrEnglishWording) {
  const std::string culture = GetParam();
  GameHarness::Options options;
  options.culture = culture;
  GameHarness game(options);
  BootToMenu(game);
  // The same exact comparison the game is held to above: any other culture expects the English
  // column.
  const bool turkish = culture == "tr-TR";
  for (const Wording& w : kWordings) EXPECT_EQ(LabelOf(game, w.node), turkish ? w.tr : w.en) << w.node;
  game.Tap(menu_test::Node(game, "SettingsButton"));
  // The menu has a Title of its own, so this one is looked for beneath the panel.
  EXPECT_EQ(menu_test::Node(game, "SettingsPanel").FindDescendant("Title")->GetComponent<platform::Text>()->GetText(),
            turkish ? "Ayarlar" : "Settings");
  game.Tap(menu_test::Node(game, "SettingsCloseButton"));
  // The shop's button lies on the menu behind this panel, so the panel gets time to go before the
  // next tap.
  game.RunSeconds(0.6f);
  game.Tap(menu_test::Node(game, "ShopButton"));
  platform::Node& shop = menu_test::Node(game, "ShopPanel");
  EXPECT_EQ(shop.FindDescendant("Title")->GetComponent<platform::Text>()->GetText(), turkish ? "Resimler" : "Pictures");
  platform::Node& banana = *shop.FindDescendant("BananaButton");
  // The words for both states are read from the one button without tapping it, so the check needs
  // no change of state.
  EXPECT_EQ(banana.FindDescendant("Available")->GetComponentInChildren<platform::Text>(true)->GetText(),
            turkish ? "Seç" : "Choose");
  EXPECT_EQ(banana.FindDescendant("Selected")->GetComponentInChildren<platform::Text>(true)->GetText(),
            turkish ? "Seçildi" : "Selected");
}

// The names go by position and not by culture, so a change in the order of the values must be made
// in the names too.
INSTANTIATE_TEST_SUITE_P(Languages, MenuWordings, ::testing::Values("tr-TR", "en-GB"),
                         [](const auto& info) { return info.index == 0 ? std::string("Turkish") : std::string("English"); });

TEST(Language, ALabelDestroyedWhileQuittingFallsBackWithoutFailing) {
  GameHarness::Options options;
  options.culture = "tr-TR";
  GameHarness game(options);
  BootToMenu(game);
  // Must come before the screen change: the labels are then destroyed when the controller can no
  // longer be had.
  game.Quit();
  // Leaving the menu now destroys its labels while the controller is no longer handed out.
  game.OpenScreen("Multiplication");
  game.RunFrames(2);
  // At least one, since more than one label may ask for the controller on its way out.
  EXPECT_GE(menu_test::CountLines(game, "[Singleton] Instance 'GameController' already destroyed. Returning null.",
                                  platform::LogLevel::Warning),
            1);
  // A label that starts now has no controller to ask and shows its English wording.
  game.OpenScreen("MainMenu");
  game.RunFrames(2);
  // The device is still Turkish, so the English wording can only come from the fallback.
  EXPECT_EQ(LabelOf(game, "AdditionTwoButton"), "Add Two Numbers");
}

}  // namespace
