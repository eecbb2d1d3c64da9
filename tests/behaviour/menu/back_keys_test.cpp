// The back keys — Escape, Backspace and a phone's Back (which arrives as Escape) — do what the
// screen's back button does: an exercise goes back to the menu, an open panel closes, and the menu
// quits only when the key is held as the quit button is.
#include <gtest/gtest.h>

#include <string>

#include "menu_test_support.h"

namespace {

using menu_test::BootToMenu;
using menu_test::Node;
using menu_test::OneShots;
using platform::Key;

struct BackCase {
  const char* screen;
  // The keys alternate over the list, so each screen is tried with one of them and not with both.
  Key key;
};

class BackKeyOnAnExercise : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKeyOnAnExercise, GoesBackToTheMenuWithTheButtonCue) {
  GameHarness::Options options;
  // All six marks are stored before the game starts, so every case opens its screen from the same
  // stored state.
  options.stored = {{"addTutorial", 1}, {"subTutorial", 1}, {"multTutorial", 1}, {"divTutorial", 1},
                    {"compTutorial", 1}, {"rythmTutorial", 1}};
  GameHarness game(options);
  BootToMenu(game);
  game.OpenScreen(GetParam().screen);
  game.RunSeconds(1.0f);
  const size_t before = game.AudioLog().size();
  game.KeyDown(GetParam().key);
  // The menu arrives while the key is still down; the release comes only afterwards.
  game.RunFrames(1);
  EXPECT_EQ(game.CurrentScreen(), "MainMenu");
  game.KeyUp(GetParam().key);
  const auto cues = OneShots(game, before);
  // Exactly one cue: the key still held as the menu opens must not count as a second press.
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].clip, "ButtonPress");
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKeyOnAnExercise,
                         ::testing::Values(BackCase{"Addition_2", Key::Escape}, BackCase{"Addition_3", Key::Backspace},
                                           BackCase{"Subtraction", Key::Escape}, BackCase{"Comparison", Key::Backspace},
                                           BackCase{"Multiplication", Key::Escape}, BackCase{"Division", Key::Backspace},
                                           BackCase{"Rythmical", Key::Escape}),
                         [](const auto& info) {
                           // Joins screen and key, as in Addition_3Backspace, which keeps to the
                           // letters, digits and underscores a test name may hold.
                           return std::string(info.param.screen) + (info.param.key == Key::Escape ? "Escape" : "Backspace");
                         });

TEST(BackKeys, APressOnTheMenuDoesNothingAndAHoldQuits) {
  GameHarness game;
  BootToMenu(game);
  game.RunSeconds(0.5f);
  for (Key key : {Key::Escape, Key::Backspace}) {
    game.KeyDown(key);
    // A hold of 0.4 seconds is too short to quit. The further second shows that the count does not
    // run on after the release, since 1.4 seconds in all would outlast the 1.1 second hold that
    // quits below.
    game.RunSeconds(0.4f);
    game.KeyUp(key);
    game.RunSeconds(1.0f);
    EXPECT_FALSE(game.World().QuitRequested());
    EXPECT_EQ(game.CurrentScreen(), "MainMenu");
  }
  const size_t before = game.AudioLog().size();
  game.KeyDown(Key::Escape);
  game.RunSeconds(1.1f);
  EXPECT_TRUE(game.World().QuitRequested());
  const auto cues = OneShots(game, before);
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].clip, "ButtonPress");
}

TEST(BackKeys, CloseAnOpenPanelAndLeaveTheMenuAsItWas) {
  GameHarness game;
  BootToMenu(game);
  // Both panels are opened in the same game, so the second turn also shows that closing the first
  // left the menu usable.
  for (const char* open : {"SettingsButton", "ShopButton"}) {
    game.Tap(Node(game, open));
    game.RunSeconds(0.6f);  // the panel's buttons wait for its slide
    // The std::string makes this a comparison of text. Two plain character pointers would compare
    // their addresses.
    ASSERT_TRUE(Node(game, open == std::string("SettingsButton") ? "SettingsPanel" : "ShopPanel").ActiveSelf());
    game.PressKey(Key::Backspace);
    EXPECT_FALSE(Node(game, "SettingsPanel").ActiveSelf());
    EXPECT_FALSE(Node(game, "ShopPanel").ActiveSelf());
    EXPECT_FALSE(game.World().QuitRequested());
  }
}

TEST(BackKeys, WaitForAPanelToFinishSlidingInAndNeverReachTheQuitBehindIt) {
  GameHarness game;
  BootToMenu(game);
  game.Tap(Node(game, "SettingsButton"));
  // Still sliding in: its close control cannot be pressed yet, and the quit behind it is not held.
  game.KeyDown(Key::Escape);
  // Longer than both the 0.6 seconds allowed for a slide and the 1.1 seconds that quit from the
  // bare menu. A press begun during the slide therefore stays without effect even when the slide
  // ends under it.
  game.RunSeconds(1.2f);
  game.KeyUp(Key::Escape);
  EXPECT_TRUE(Node(game, "SettingsPanel").ActiveSelf());
  EXPECT_FALSE(game.World().QuitRequested());
  // Only a fresh press, made after the release, closes the panel.
  game.PressKey(Key::Escape);
  EXPECT_FALSE(Node(game, "SettingsPanel").ActiveSelf());
  EXPECT_FALSE(game.World().QuitRequested());
}

TEST(BackKeys, OtherKeysAndAnArrowDoNothingOnTheMenu) {
  GameHarness game;
  BootToMenu(game);
  game.RunSeconds(0.5f);
  for (Key key : {Key::Left, Key::Right, Key::Other}) {
    game.KeyDown(key);
    // Held long enough to quit if one of these keys were taken for a back key.
    game.RunSeconds(1.2f);
    game.KeyUp(key);
  }
  EXPECT_FALSE(game.World().QuitRequested());
  EXPECT_EQ(game.CurrentScreen(), "MainMenu");
}

}  // namespace
