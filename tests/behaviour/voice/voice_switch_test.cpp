// The voice's switch in the settings panel: it silences the voice at once, it is stored, and with
// the voice off nothing is prepared or said.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"
#include "presentation/settings_panel.h"
#include "shell/consistent_data.h"
#include "voice_support.h"

namespace {

using voice_test::Screen;

platform::Node& NodeOf(GameHarness& game, const char* name) {
  platform::Node* node = game.Find(name);
  if (!node) throw std::runtime_error(std::string("no node named ") + name);
  return *node;
}

void OpenSettings(GameHarness& game) {
  game.Tap(NodeOf(game, "SettingsButton"));
  game.RunSeconds(0.6f);
}

TEST(VoiceSwitch, SwitchingOffSilencesTheVoiceIsStoredAndMovesTheSwitch) {
  GameHarness game(voice_test::Options());
  game.Boot();
  game.RunFrames(1);
  auto* panel = game.World().FindFirst<game::SettingsPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->VoiceToggle());
  EXPECT_FLOAT_EQ(panel->_voiceSlider->Value(), 1.0f);

  // A card's name is being said when the voice is switched off: it stops there.
  game.Tap(NodeOf(game, "AdditionTwoButton"));
  game.OpenScreen("MainMenu");
  game.RunFrames(1);
  OpenSettings(game);
  ASSERT_TRUE(game.Speech().IsSpeaking());
  game.Tap(NodeOf(game, "VoiceSwitch"));
  EXPECT_FALSE(game::ConsistentData::VoiceOn());
  EXPECT_EQ(game.StoredSettings().at("Voice"), 0);
  EXPECT_FALSE(game.Speech().IsSpeaking());
  EXPECT_TRUE(voice_test::AnyCutOff(game));
  game.RunSeconds(0.5f);
  // The menu opened again has a panel of its own.
  panel = game.World().FindFirst<game::SettingsPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->_voiceSlider->Value(), 0.0f);

  // Off: an exercise played to its end says nothing and prepares nothing.
  const size_t said = game.SpokenPhrases().size();
  const size_t prepared = game.Speech().Prepared().size();
  game.OpenScreen("Addition_2");
  game.RunSeconds(1.0f);
  auto* stack = game.World().FindFirst<game::NumberStackControls>();
  ASSERT_NE(stack, nullptr);
  game.DragTo(stack->Slot(2)->GetNode(), NodeOf(game, "Field"));
  game.RunSeconds(1.0f);
  game.DragTo(stack->Slot(3)->GetNode(), NodeOf(game, "Field"));
  game.RunSeconds(1.0f);
  EXPECT_EQ(game.SpokenPhrases().size(), said);
  EXPECT_EQ(game.Speech().Prepared().size(), prepared);
}

TEST(VoiceSwitch, SwitchingOnAgainIsStoredAndTheNextScreenSpeaks) {
  GameHarness::Options options = voice_test::Options();
  options.stored["Voice"] = 0;
  GameHarness game(options);
  game.Boot();
  game.RunFrames(1);
  auto* panel = game.World().FindFirst<game::SettingsPanel>(true);
  EXPECT_FALSE(panel->VoiceToggle());
  EXPECT_FLOAT_EQ(panel->_voiceSlider->Value(), 0.0f);
  OpenSettings(game);
  game.Tap(NodeOf(game, "VoiceSwitch"));
  EXPECT_TRUE(game::ConsistentData::VoiceOn());
  EXPECT_EQ(game.StoredSettings().at("Voice"), 1);
  EXPECT_TRUE(game.SpokenPhrases().empty());
  game.OpenScreen("Subtraction");
  EXPECT_EQ(game.SpokenPhrases(), std::vector<std::string>{"First tap a number on the line."});
}

TEST(VoiceSwitch, WithTheVoiceStoredOffAWholeExerciseIsSilent) {
  GameHarness::Options options = voice_test::Options("tr-TR");
  options.stored["Voice"] = 0;
  Screen s("Division", options);
  s.TapCell(30);
  s.TapCell(23);
  s.Drop(s.Tile(5));
  s.DropAt(s.Tile(5), {960, 60}, 1.2f);  // up by the title: a miss, which would be encouraged
  s.DropRepeatedly(5, 3);
  s.H().RunSeconds(2.0f);
  EXPECT_TRUE(s.H().SpokenPhrases().empty());
  EXPECT_TRUE(s.H().Speech().Prepared().empty());
  EXPECT_EQ(s.Text("Result"), "4");  // the exercise itself went on as ever
}

class VoiceSwitchRow : public ::testing::TestWithParam<const char*> {};

TEST_P(VoiceSwitchRow, HasItsOwnIconAndALabelInTheCulturesLanguage) {
  const std::string culture = GetParam();
  GameHarness game(voice_test::Options(culture));
  game.Boot();
  game.RunFrames(1);
  platform::Node& row = NodeOf(game, "VoiceRow");
  platform::Text* label = row.FindChild("Label")->GetComponent<platform::Text>();
  EXPECT_EQ(label->GetText(), culture == "tr-TR" ? "Sesli Anlatım" : "Voice");
  platform::Image* icon = row.FindChild("Icon")->GetComponent<platform::Image>();
  ASSERT_NE(icon->GetSprite(), nullptr);
  EXPECT_EQ(icon->GetSprite()->name, "menu_icon_voice");
}

INSTANTIATE_TEST_SUITE_P(Cultures, VoiceSwitchRow, ::testing::Values("en-US", "tr-TR"));

}  // namespace
