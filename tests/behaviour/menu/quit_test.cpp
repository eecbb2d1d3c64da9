// Quitting: the menu's quit control is held, never tapped, and lies where no screen's back button
// is; a screen that has just opened lets the tail of a double tap pass.
#include <gtest/gtest.h>

#include <string>

#include "menu_test_support.h"
#include "presentation/hold_button.h"

namespace {

using menu_test::BootToMenu;
using menu_test::Node;
using menu_test::OneShots;
using platform::Vec2;

game::HoldButton& Quit(GameHarness& game) { return *Node(game, "ExitButton").GetComponent<game::HoldButton>(); }

// The menu, open long enough for presses to count.
void ReadyMenu(GameHarness& game) {
  BootToMenu(game);
  game.RunSeconds(platform::kPressHoldOffSeconds);
}

float LitDots(game::HoldButton& hold) {
  float lit = 0.0f;
  for (const auto& dot : hold.ringDots) lit += dot->GetColor().a;
  return lit;
}

TEST(Quit, HoldingTheQuitButtonFillsItsRingAndQuitsWithTheButtonCueAfterASecond) {
  GameHarness game;
  ReadyMenu(game);
  const size_t before = game.AudioLog().size();
  game.PointerDown(GameHarness::CenterOf(Node(game, "ExitButton")));
  game.RunSeconds(0.5f);
  EXPECT_FALSE(game.World().QuitRequested());
  EXPECT_NEAR(Quit(game).Progress(), 0.5f, 0.05f);
  // Half the ring is lit, clockwise from the top.
  const auto& dots = Quit(game).ringDots;
  EXPECT_NEAR(LitDots(Quit(game)) / static_cast<float>(dots.size()), 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(dots.front()->GetColor().a, 1.0f);
  EXPECT_FLOAT_EQ(dots.back()->GetColor().a, 0.0f);
  EXPECT_TRUE(OneShots(game, before).empty()) << "nothing is heard before the ring is full";
  game.RunSeconds(0.55f);
  EXPECT_TRUE(game.World().QuitRequested());
  const auto cues = OneShots(game, before);
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].clip, "ButtonPress");
}

struct LetGo {
  const char* name;
  float heldFor;  // seconds before the finger lifts or slides away
  Vec2 slide;     // where the finger goes, from the button's centre, before lifting (0: it lifts)
};

class QuitLetGo : public ::testing::TestWithParam<LetGo> {};

TEST_P(QuitLetGo, EmptiesTheRingAndQuitsNothing) {
  GameHarness game;
  ReadyMenu(game);
  const Vec2 centre = GameHarness::CenterOf(Node(game, "ExitButton"));
  game.PointerDown(centre);
  game.RunSeconds(GetParam().heldFor);
  EXPECT_GT(Quit(game).Progress(), 0.0f);
  if (GetParam().slide.x != 0.0f || GetParam().slide.y != 0.0f) {
    game.PointerMove(centre + GetParam().slide);
    game.RunSeconds(1.5f);  // still held, but off the button
    game.PointerUp(centre + GetParam().slide);
  } else {
    game.PointerUp(centre);
  }
  game.RunSeconds(1.0f);
  EXPECT_FALSE(game.World().QuitRequested());
  EXPECT_EQ(game.CurrentScreen(), "MainMenu");
  EXPECT_FLOAT_EQ(Quit(game).Progress(), 0.0f);
  EXPECT_FLOAT_EQ(LitDots(Quit(game)), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Menu, QuitLetGo,
                         ::testing::Values(LetGo{"ATap", 0.1f, {}}, LetGo{"AlmostASecond", 0.85f, {}},
                                           LetGo{"SlidOffLeft", 0.5f, {-300.0f, 0.0f}},
                                           LetGo{"SlidOffUp", 0.3f, {0.0f, 250.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two quick taps on an exercise's back button: the first leaves the exercise, the second lands on
// the menu where the back button was.
class DoubleTapOnBack : public ::testing::TestWithParam<float> {};

TEST_P(DoubleTapOnBack, LeavesTheExerciseAndNeverQuits) {
  GameHarness game;
  BootToMenu(game);
  game.OpenScreen("Addition_2");
  game.RunSeconds(1.0f);
  const Vec2 back = GameHarness::CenterOf(Node(game, "ExitButton"));
  game.PointerDown(back);
  game.RunFrames(1);
  game.PointerUp(back);
  game.RunFrames(1);
  ASSERT_EQ(game.CurrentScreen(), "MainMenu");
  game.RunSeconds(GetParam());
  game.PointerDown(back);
  game.RunFrames(6);
  game.PointerUp(back);
  game.RunSeconds(1.5f);
  EXPECT_FALSE(game.World().QuitRequested());
  EXPECT_EQ(game.CurrentScreen(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Apart, DoubleTapOnBack, ::testing::Values(0.05f, 0.15f, 0.3f, 0.5f, 0.8f));

// Two quick taps on a panel's close button: the first closes the panel, the second lands on the
// menu where the close button was and must not open what lies there.
struct PanelCloseCase {
  const char* openButton;
  const char* closeButton;
};

class DoubleTapOnAPanelsClose : public ::testing::TestWithParam<PanelCloseCase> {};

TEST_P(DoubleTapOnAPanelsClose, ClosesThePanelAndOpensNothingUnderIt) {
  GameHarness game;
  ReadyMenu(game);
  game.Tap(Node(game, GetParam().openButton));
  game.RunSeconds(1.0f);
  const Vec2 close = GameHarness::CenterOf(Node(game, GetParam().closeButton));
  game.PointerDown(close);
  game.RunFrames(1);
  game.PointerUp(close);
  game.RunSeconds(0.15f);
  game.PointerDown(close);
  game.RunFrames(1);
  game.PointerUp(close);
  game.RunSeconds(1.0f);
  EXPECT_EQ(game.CurrentScreen(), "MainMenu");
  EXPECT_FALSE(Node(game, GetParam().closeButton).ActiveInHierarchy());
  EXPECT_FALSE(game.World().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Panels, DoubleTapOnAPanelsClose,
                         ::testing::Values(PanelCloseCase{"SettingsButton", "SettingsCloseButton"},
                                           PanelCloseCase{"ShopButton", "ShopCloseButton"}),
                         [](const auto& info) { return std::string(info.param.closeButton); });

struct Shape {
  const char* name;
  Vec2 pixels;
};

class QuitOnEveryShape : public ::testing::TestWithParam<Shape> {};

TEST_P(QuitOnEveryShape, LiesFarFromEveryScreensBackButton) {
  GameHarness::Options options;
  options.screenSize = GetParam().pixels;
  GameHarness game(options);
  BootToMenu(game);
  const platform::Rect quit = Node(game, "ExitButton").WorldRect();
  const float unit = game.World().CanvasScale();
  for (const char* screen : {"Addition_2", "Addition_3", "Subtraction", "Comparison", "Multiplication", "Division",
                             "Rythmical"}) {
    game.OpenScreen(screen);
    game.RunSeconds(1.0f);
    const platform::Rect back = Node(game, "ExitButton").WorldRect();
    const Vec2 gap = quit.Center() - back.Center();
    EXPECT_GT(gap.Length() / unit, 600.0f) << screen;
    EXPECT_FALSE(quit.Overlaps(back)) << screen;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, QuitOnEveryShape,
                         ::testing::Values(Shape{"Tablet4x3", {1600, 1200}}, Shape{"Hd16x9", {1920, 1080}},
                                           Shape{"Wide21x9", {2520, 1080}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EarlyPress {
  const char* screen;
  const char* button;  // what the press lands on
  const char* opens;   // the screen it opens when it counts
};

class PressJustAfterOpening : public ::testing::TestWithParam<EarlyPress> {};

TEST_P(PressJustAfterOpening, IsIgnoredAndALaterOneCounts) {
  GameHarness game;
  BootToMenu(game);
  game.OpenScreen(GetParam().screen);
  const Vec2 at = GameHarness::CenterOf(Node(game, GetParam().button));
  game.PointerDown(at);
  game.RunFrames(1);
  game.PointerUp(at);
  game.RunSeconds(0.5f);
  EXPECT_EQ(game.CurrentScreen(), GetParam().screen) << "pressed " << 2.0f / 60.0f << " s after the screen opened";
  game.PointerDown(at);
  game.RunFrames(1);
  game.PointerUp(at);
  game.RunFrames(2);
  EXPECT_EQ(game.CurrentScreen(), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Screens, PressJustAfterOpening,
                         ::testing::Values(EarlyPress{"MainMenu", "SubtractionButton", "Subtraction"},
                                           EarlyPress{"Division", "ExitButton", "MainMenu"}),
                         [](const auto& info) { return std::string(info.param.screen); });

}  // namespace
