// The back key (Escape, a phone's or the browser's back) does what the screen's own back button does.
#include <gtest/gtest.h>

#include <string>

#include "menu_test_support.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace {

using menu_test::BootToMenu;
using menu_test::Node;
using menu_test::OneShots;

// The parameter is the name of the screen. The instantiation gives no name function, so the output
// tells the cases apart by their index.
class BackOnExercise : public ::testing::TestWithParam<const char*> {};

TEST_P(BackOnExercise, ClicksAndReturnsToTheMainMenuAsTheExitButtonDoes) {
  GameHarness game;
  BootToMenu(game);
  game.OpenScreen(GetParam());
  // Cues that belong to the opening of the screen get a second to pass before the log is marked,
  // so the first cue found afterwards comes from the key.
  game.RunSeconds(1.0f);
  const size_t before = game.AudioLog().size();
  game.KeyDown(platform::Key::Escape);
  // The key is not let up: the press alone has to leave the exercise, within two frames.
  game.RunFrames(2);
  EXPECT_EQ(game.CurrentScreen(), "MainMenu");
  EXPECT_FALSE(game.World().QuitRequested());
  auto cues = OneShots(game, before);
  ASSERT_GE(cues.size(), 1u);
  EXPECT_EQ(cues[0].clip, "ButtonPress");
}

INSTANTIATE_TEST_SUITE_P(Screens, BackOnExercise,
                         ::testing::Values("Addition_2", "Addition_3", "Subtraction", "Comparison", "Multiplication",
                                           "Division", "Rythmical"));

struct PanelCase {
  const char* openButton;
  // Also the name of the case in the test output, so no two cases may share a panel.
  const char* panel;
};

class BackOnMenu : public ::testing::TestWithParam<PanelCase> {};

TEST_P(BackOnMenu, ClosesTheOpenPanelFirstWaitsForItsSlideAndQuitsOnlyFromTheBareMenu) {
  GameHarness game;
  BootToMenu(game);
  game.Tap(Node(game, GetParam().openButton));
  // Still sliding in: its close control cannot be pressed yet, and the exit behind it is not used.
  game.KeyDown(platform::Key::Escape);
  game.RunFrames(1);
  EXPECT_TRUE(Node(game, GetParam().panel).ActiveSelf());
  EXPECT_FALSE(game.World().QuitRequested());

  // Gives the slide time to finish. The same key that did nothing a moment ago must now close the
  // panel.
  game.RunSeconds(0.6f);
  game.KeyDown(platform::Key::Escape);
  game.RunFrames(1);
  EXPECT_FALSE(Node(game, GetParam().panel).ActiveSelf());
  // Checked again after the close, because one press must not both close the panel and reach the
  // exit behind it.
  EXPECT_FALSE(game.World().QuitRequested());
  EXPECT_EQ(game.CurrentScreen(), "MainMenu");

  const size_t before = game.AudioLog().size();
  game.KeyDown(platform::Key::Escape);
  game.RunFrames(1);
  EXPECT_TRUE(game.World().QuitRequested());
  auto cues = OneShots(game, before);
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].clip, "ButtonPress");
}

INSTANTIATE_TEST_SUITE_P(Panels, BackOnMenu,
                         ::testing::Values(PanelCase{"SettingsButton", "SettingsPanel"}, PanelCase{"ShopButton", "ShopPanel"}),
                         [](const auto& info) { return std::string(info.param.panel); });

}  // namespace
