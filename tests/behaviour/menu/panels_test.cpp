// The settings panel and the picture panel: opening one at a time, the switches, the picture choice.
#include <gtest/gtest.h>

#include <string>

#include "menu_test_support.h"
#include "platform/ui.h"
#include "presentation/audio_controller.h"
#include "presentation/localized_text.h"
#include "presentation/settings_panel.h"
#include "presentation/shop_button_metadata.h"
#include "presentation/shop_panel.h"
#include "shell/consistent_data.h"
#include "shell/game_controller.h"
#include "widgets/slide_in.h"

namespace {

using game::ShopButtonMetadata;
using game::ShopButtonState;
using menu_test::BootToMenu;
using menu_test::Node;
using menu_test::OneShots;

platform::Button& ButtonOf(GameHarness& game, const char* name) { return *Node(game, name).GetComponent<platform::Button>(); }

// Opens a panel and waits for its slide to end.
void OpenPanel(GameHarness& game, const char* button) {
  game.Tap(Node(game, button));
  game.RunSeconds(0.6f);
}

struct PanelCase {
  const char* openButton;
  const char* panel;
  const char* closeButton;
};

class PanelButtons : public ::testing::TestWithParam<PanelCase> {};

TEST_P(PanelButtons, WaitWhileAPanelIsOpenAndWorkAgainOnceItCloses) {
  GameHarness game;
  BootToMenu(game);
  const size_t before = game.AudioLog().size();
  game.Tap(Node(game, GetParam().openButton));
  EXPECT_TRUE(Node(game, GetParam().panel).ActiveSelf());
  EXPECT_FALSE(ButtonOf(game, "SettingsButton").Interactable());
  EXPECT_FALSE(ButtonOf(game, "ShopButton").Interactable());
  // The close control waits for the slide to end.
  EXPECT_FALSE(ButtonOf(game, GetParam().closeButton).Interactable());
  game.RunSeconds(0.6f);
  EXPECT_TRUE(ButtonOf(game, GetParam().closeButton).Interactable());

  game.Tap(Node(game, GetParam().closeButton));
  EXPECT_FALSE(Node(game, GetParam().panel).ActiveSelf());
  EXPECT_TRUE(ButtonOf(game, "SettingsButton").Interactable());
  EXPECT_TRUE(ButtonOf(game, "ShopButton").Interactable());
  auto cues = OneShots(game, before);
  ASSERT_EQ(cues.size(), 2u);  // opening and closing each click once
  EXPECT_EQ(cues[0].clip, "ButtonPress");
  EXPECT_EQ(cues[1].clip, "ButtonPress");

  // Shown again, it slides back to the same place.
  platform::Node& content = *Node(game, GetParam().panel).FindChild("Content");
  const platform::Vec2 rest = content.AnchoredPosition();
  OpenPanel(game, GetParam().openButton);
  EXPECT_EQ(content.AnchoredPosition(), rest);
}

INSTANTIATE_TEST_SUITE_P(Menu, PanelButtons,
                         ::testing::Values(PanelCase{"SettingsButton", "SettingsPanel", "SettingsCloseButton"},
                                           PanelCase{"ShopButton", "ShopPanel", "ShopCloseButton"}),
                         [](const auto& info) { return std::string(info.param.panel); });

TEST_P(PanelButtons, EveryHideTellsTheMenuOnceAndFreesBothPanelButtonsWhateverTheyWereBefore) {
  GameHarness game;
  BootToMenu(game);
  game::Panel* panel = Node(game, GetParam().panel).GetComponent<game::Panel>();
  ASSERT_NE(panel, nullptr);
  int closed = 0;
  panel->PanelClosed.Subscribe(platform::ListenerKey::Of(&closed), [&] { ++closed; });
  // Shown from code, so the menu's buttons keep whatever state they had.
  ButtonOf(game, "SettingsButton").SetInteractable(false);
  ButtonOf(game, "ShopButton").SetInteractable(true);
  panel->Show();
  game.RunSeconds(0.6f);
  game.Tap(Node(game, GetParam().closeButton));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(ButtonOf(game, "SettingsButton").Interactable());
  EXPECT_TRUE(ButtonOf(game, "ShopButton").Interactable());
  // A hide of a panel already hidden still clicks and still tells the menu.
  const size_t before = game.AudioLog().size();
  panel->Hide();
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(OneShots(game, before).size(), 1u);
  EXPECT_FALSE(Node(game, GetParam().panel).ActiveSelf());
  panel->PanelClosed.Unsubscribe(platform::ListenerKey::Of(&closed));
}

TEST(SettingsPanel, TheSwitchesShowTheStoredSettingsWhenTheMenuOpens) {
  GameHarness::Options options;
  options.stored = {{"Music", 0}, {"Sound", 1}};
  GameHarness game(options);
  BootToMenu(game);
  auto* panel = game.World().FindFirst<game::SettingsPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->_soundSlider->Value(), 1.0f);
  EXPECT_FLOAT_EQ(panel->_musicSlider->Value(), 0.0f);
}

TEST(SettingsPanel, SwitchingSoundOffAsksForTheClickOnAMutedSourceAndOnAgainOnAnUnmutedOne) {
  GameHarness game;
  BootToMenu(game);
  OpenPanel(game, "SettingsButton");
  size_t before = game.AudioLog().size();
  game.Tap(Node(game, "SoundSwitch"));
  EXPECT_FALSE(game::ConsistentData::SoundOn());
  EXPECT_EQ(game.StoredSettings().at("Sound"), 0);
  auto cues = OneShots(game, before);
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].clip, "ButtonPress");
  EXPECT_TRUE(cues[0].muted);  // no click is heard

  game.RunSeconds(0.5f);
  before = game.AudioLog().size();
  game.Tap(Node(game, "SoundSwitch"));
  EXPECT_TRUE(game::ConsistentData::SoundOn());
  cues = OneShots(game, before);
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_FALSE(cues[0].muted);  // the click is heard
}

TEST(SettingsPanel, SwitchingMusicOffMutesTheThemeAtOnceAndMovesTheSwitch) {
  GameHarness game;
  BootToMenu(game);
  OpenPanel(game, "SettingsButton");
  auto* panel = game.World().FindFirst<game::SettingsPanel>(true);
  game.Tap(Node(game, "MusicSwitch"));
  EXPECT_TRUE(game::AudioController::Instance()->_musicSource->Mute());
  EXPECT_EQ(game.StoredSettings().at("Music"), 0);
  game.RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(panel->_musicSlider->Value(), 0.0f);
  EXPECT_FLOAT_EQ(panel->_soundSlider->Value(), 1.0f);
}

TEST(SettingsPanel, TwoQuickPressesOfOneSwitchEndWhereTheyStarted) {
  GameHarness game;
  BootToMenu(game);
  OpenPanel(game, "SettingsButton");
  auto* panel = game.World().FindFirst<game::SettingsPanel>(true);
  game.Tap(Node(game, "MusicSwitch"));  // two frames: the first animation is still running
  game.Tap(Node(game, "MusicSwitch"));
  EXPECT_TRUE(game::ConsistentData::MusicOn());
  EXPECT_EQ(game.StoredSettings().at("Music"), 1);
  EXPECT_FALSE(game::AudioController::Instance()->_musicSource->Mute());
  game.RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(panel->_musicSlider->Value(), 1.0f);
}

// --- the picture panel ---

ShopButtonState StateOf(GameHarness& game, const char* button) {
  return Node(game, button).GetComponent<ShopButtonMetadata>()->State();
}

constexpr const char* kPictureButtons[5] = {"StarButton", "BananaButton", "FlowerButton", "FootballButton", "AppleButton"};

// Which button shows Selected (-1: none), and that each shows exactly the label of its state.
int SelectedPicture(GameHarness& game) {
  int selected = -1;
  for (int i = 0; i < 5; ++i) {
    platform::Node& card = Node(game, kPictureButtons[i]);
    const bool isSelected = StateOf(game, kPictureButtons[i]) == ShopButtonState::Selected;
    EXPECT_EQ(card.FindChild("Selected")->ActiveSelf(), isSelected) << kPictureButtons[i];
    EXPECT_EQ(card.FindChild("Available")->ActiveSelf(), !isSelected) << kPictureButtons[i];
    if (isSelected) {
      EXPECT_EQ(selected, -1) << "two pictures selected";
      selected = i;
    }
  }
  return selected;
}

// The green of a switch lies behind its knob and fades in as the knob leaves the left end: an off
// switch shows no green, a moving one no green ahead of the knob, an on one green over the track.
TEST(SettingsPanel, ASwitchShowsItsGreenOnlyBehindTheKnobAndOverTheWholeTrackWhenOn) {
  GameHarness game;
  BootToMenu(game);
  OpenPanel(game, "SettingsButton");
  platform::Node& track = Node(game, "SoundSwitch");
  platform::Image& fill = *track.FindChild("Fill")->GetComponent<platform::Image>();
  const platform::Node& knob = *game.Find("Knob");
  ASSERT_TRUE(game::ConsistentData::SoundOn());
  const platform::Rect on = fill.GetNode().WorldRect();
  EXPECT_FLOAT_EQ(fill.GetColor().a, 1.0f);
  EXPECT_NEAR(on.x, track.WorldRect().x, 0.01f);
  EXPECT_NEAR(on.XMax(), track.WorldRect().XMax(), 0.01f);
  EXPECT_NEAR(on.height, track.WorldRect().height, 0.01f);

  game.Tap(track);  // off
  float lastAlpha = 2.0f;
  for (int frame = 0; frame < 30; ++frame) {
    const platform::Rect green = fill.GetNode().WorldRect();
    EXPECT_NEAR(green.x, track.WorldRect().x, 0.01f);
    // The fill's round right end is the knob's: nothing of it shows ahead of the knob.
    EXPECT_LE(green.XMax(), knob.WorldRect().Center().x + track.WorldRect().height * 0.5f + 0.01f) << frame;
    EXPECT_LE(fill.GetColor().a, lastAlpha + 1e-6f) << frame;
    lastAlpha = fill.GetColor().a;
    game.RunFrames(1);
  }
  EXPECT_FLOAT_EQ(fill.GetColor().a, 0.0f) << "an off switch shows no green";
}

TEST(PicturePanel, OnAFirstRunTheStarIsSelected) {
  GameHarness game;
  BootToMenu(game);
  OpenPanel(game, "ShopButton");
  EXPECT_EQ(SelectedPicture(game), 0);
}

TEST(PicturePanel, ChoosingAPictureStoresItSelectsItAndTheTilesCountWithIt) {
  GameHarness game;
  BootToMenu(game);
  OpenPanel(game, "ShopButton");
  const size_t before = game.AudioLog().size();
  game.Tap(Node(game, "FootballButton"));
  EXPECT_EQ(SelectedPicture(game), 3);
  EXPECT_EQ(game.StoredSettings().at("SelectedIcon"), 3);
  EXPECT_EQ(game::GameController::Instance()->SelectedIcon()->name, "icon_football");
  auto cues = OneShots(game, before);
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].clip, "ButtonPress");
  EXPECT_TRUE(Node(game, "ShopPanel").ActiveSelf());  // the panel stays open

  // Choosing it again writes the same index again and changes nothing on the panel.
  game.World().Settings().SetInt("SelectedIcon", 1);  // scribbled behind the game's back
  game.Tap(Node(game, "FootballButton"));
  EXPECT_EQ(game.StoredSettings().at("SelectedIcon"), 3);
  EXPECT_EQ(SelectedPicture(game), 3);

  // The choice survives closing, reopening and returning from an exercise.
  game.Tap(Node(game, "ShopCloseButton"));
  game.OpenScreen("Multiplication");
  game.OpenScreen("MainMenu");
  game.RunFrames(1);
  OpenPanel(game, "ShopButton");
  EXPECT_EQ(SelectedPicture(game), 3);
}

TEST(PicturePanel, AStoredIndexOfSevenShowsNoPictureSelectedAndTheTilesCountStars) {
  GameHarness::Options options;
  options.stored = {{"SelectedIcon", 7}};
  GameHarness game(options);
  BootToMenu(game);
  OpenPanel(game, "ShopButton");
  EXPECT_EQ(SelectedPicture(game), -1);
  game::GameController* controller = game::GameController::Instance();
  EXPECT_EQ(controller->SelectedIcon()->name, "icon_star");
  EXPECT_EQ(controller->SelectedIcon()->name, "icon_star");
  EXPECT_EQ(menu_test::CountLinesContaining(game, "Selected icon index 7", platform::LogLevel::Warning), 1);
  EXPECT_EQ(game.StoredSettings().at("SelectedIcon"), 7);  // left as it is
}

TEST(PicturePanel, AClosedPanelStillFollowsTheSelection) {
  GameHarness game;
  BootToMenu(game);
  OpenPanel(game, "ShopButton");
  game.Tap(Node(game, "ShopCloseButton"));
  game::ConsistentData::SetSelectedIconIndex(4);
  EXPECT_EQ(StateOf(game, "AppleButton"), ShopButtonState::Selected);
  EXPECT_EQ(StateOf(game, "StarButton"), ShopButtonState::Available);
}

TEST(PicturePanel, AButtonWithoutLabelsChangesStateQuietly) {
  GameHarness game;
  platform::Node& root = game.World().CreateRoot("Bare");
  ShopButtonMetadata& meta = root.AddComponent<ShopButtonMetadata>();
  meta.SetState(ShopButtonState::Selected);
  EXPECT_EQ(meta.State(), ShopButtonState::Selected);
  meta.SetState(ShopButtonState::Available);
  EXPECT_EQ(meta.State(), ShopButtonState::Available);
  meta.State(ShopButtonState::Selected);  // the property-style set does the same
  EXPECT_EQ(meta.State(), ShopButtonState::Selected);
}

}  // namespace

namespace {

TEST(MenuListeners, LeavingTheMenuTakesEveryListenerOfItsLabelsAndPanelsAway) {
  GameHarness game;
  BootToMenu(game);
  const int iconBefore = game::ConsistentData::SelectedIconChanged.ListenerCount();
  OpenPanel(game, "ShopButton");  // the picture panel starts listening
  OpenPanel(game, "ShopCloseButton");
  OpenPanel(game, "SettingsButton");  // and the settings panel's labels start
  EXPECT_EQ(game::ConsistentData::SelectedIconChanged.ListenerCount(), iconBefore + 1);
  game::GameController* controller = game::GameController::Instance();
  EXPECT_GT(controller->LanguageChanged.ListenerCount(), 10);

  game.OpenScreen("Multiplication");
  game.RunFrames(1);
  EXPECT_EQ(game::ConsistentData::SelectedIconChanged.ListenerCount(), iconBefore);
  // Whatever still listens belongs to the labels of the new screen.
  std::vector<game::LocalizedText*> labels;
  for (const auto& root : game.World().Roots())
    if (!root->Destroyed()) root->GetComponentsInChildren(labels, true);
  EXPECT_LE(controller->LanguageChanged.ListenerCount(), static_cast<int>(labels.size()));
  // The audio controller listens for the whole run.
  EXPECT_EQ(game::ConsistentData::MusicToggleChanged.ListenerCount(), 1);
  EXPECT_EQ(game::ConsistentData::SoundToggleChanged.ListenerCount(), 1);
}

}  // namespace

namespace {

TEST(SettingsPanel, ReturningFromAnExerciseShowsAndAppliesTheSwitchesAsLeft) {
  GameHarness game;
  BootToMenu(game);
  OpenPanel(game, "SettingsButton");
  game.Tap(Node(game, "SoundSwitch"));
  game.RunSeconds(0.5f);
  game.OpenScreen("Multiplication");
  EXPECT_TRUE(game::AudioController::Instance()->_soundSource->Mute());
  game.OpenScreen("MainMenu");
  game.RunFrames(1);
  auto* panel = game.World().FindFirst<game::SettingsPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->SoundToggle());
  EXPECT_FLOAT_EQ(panel->_soundSlider->Value(), 0.0f);
  EXPECT_FLOAT_EQ(panel->_musicSlider->Value(), 1.0f);
  EXPECT_TRUE(game::AudioController::Instance()->_soundSource->Mute());
  EXPECT_FALSE(game::AudioController::Instance()->_musicSource->Mute());
}

}  // namespace
