// The tutorial hand on every exercise screen: it is not drawn before it has something to point
// at, its fingertip touches the middle of what it points at, and its palm rests on that target,
// never on the tile below it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "exercises/frame/exercise_controls.h"
#include "groups_harness.h"

namespace {

using groups_test::Screen;
using platform::Vec2;

struct HandScreen {
  const char* screen;
  const char* rhythm;
};
void PrintTo(const HandScreen& c, std::ostream* os) { *os << c.screen << " " << c.rhythm; }

GameHarness::Options With(const char* rhythm) {
  GameHarness::Options options;
  options.rhythm = rhythm;
  return options;
}

Vec2 Middle(const platform::Node& node) { return GameHarness::CenterOf(node); }

bool Near(Vec2 a, Vec2 b) { return (a - b).Length() < 1.0f; }

// Whether a picture of the hand is among what the frame draws.
bool HandDrawn(GameHarness& h) {
  for (const platform::DrawCommand& c : h.LastDrawList().commands)
    if (c.sprite && c.sprite->name.rfind("hand_", 0) == 0 && c.indexCount > 0) return true;
  return false;
}

// The fingertip (the point the hand is put at) lies on the middle of the tutorial's tile or of a
// cell of the number line.
bool TouchesAMiddle(Screen& s, game::ExerciseControls& controls) {
  const Vec2 tip = controls.Hand()->GetNode().WorldPosition();
  if (game::DragButton* tile = controls.TutorialTile(); tile && Near(tip, Middle(tile->GetNode()))) return true;
  for (auto& cell : s.NumberLine().Numbers())
    if (cell && Near(tip, Middle(cell->GetNode()))) return true;
  return false;
}

class HandOnEveryScreen : public ::testing::TestWithParam<HandScreen> {};

TEST_P(HandOnEveryScreen, IsNotDrawnUntilItTouchesTheMiddleOfItsFirstTarget) {
  const HandScreen c = GetParam();
  Screen s(c.screen, With(c.rhythm), false, 0.0f);
  s.H().RunFrames(1);  // the screen's first frame
  auto* controls = s.H().FindComponent<game::ExerciseControls>();
  ASSERT_NE(controls, nullptr);
  // The counting from a chosen start opens its tutorial only from its button, once the screen has
  // slid in; the others open it with the screen.
  const bool fromButton = !controls->TutorialStarted();
  if (fromButton) {
    s.H().RunSeconds(1.5f);
    s.H().Tap(*s.Find("TutorialButton"));
  }
  ASSERT_NE(controls->Hand(), nullptr);
  int hiddenFrames = 0;
  for (int frame = 0; frame < 240 && !HandDrawn(s.H()); ++frame) {
    ++hiddenFrames;
    s.H().RunFrames(1);
    ASSERT_NE(controls->Hand(), nullptr);
  }
  ASSERT_TRUE(HandDrawn(s.H())) << "the hand never showed";
  if (!fromButton) {
    EXPECT_GT(hiddenFrames, 10) << "the screen slides in before the hand shows";
  }
  EXPECT_TRUE(TouchesAMiddle(s, *controls)) << "the first hand drawn points at nothing";
}

INSTANTIATE_TEST_SUITE_P(Screens, HandOnEveryScreen,
                         ::testing::Values(HandScreen{"Addition_2", "skip"}, HandScreen{"Addition_3", "skip"},
                                           HandScreen{"Subtraction", "skip"}, HandScreen{"Comparison", "skip"},
                                           HandScreen{"Multiplication", "skip"}, HandScreen{"Division", "skip"},
                                           HandScreen{"Rythmical", "skip"}, HandScreen{"Rythmical", "range"},
                                           HandScreen{"Rythmical", "remainder"}),
                         [](const ::testing::TestParamInfo<HandScreen>& info) {
                           return std::string(info.param.screen) + "_" + info.param.rhythm;
                         });

// The middle of the hand's picture (its palm) lies over the tile it points at or the gap around
// it, never over another tile of the stack.
void ExpectPalmOnItsTile(Screen& s, game::TutorialHand& hand, const game::DragButton& target) {
  const Vec2 palm = Middle(hand.GetNode());
  for (int i = 0; i < s.Stack().SlotCount(); ++i) {
    game::DragButton* other = s.Stack().Slot(i);
    if (!other || other == &target) continue;
    EXPECT_FALSE(other->GetNode().WorldRect().Contains(palm))
        << "the hand pointing at " << target.Number() << " covers " << other->Number();
  }
}

struct GlideCase {
  const char* screen;
  uint32_t seed;
  Vec2 window{1920, 1080};
};
void PrintTo(const GlideCase& c, std::ostream* os) {
  *os << c.screen << " seed " << c.seed << " at " << c.window.x << "x" << c.window.y;
}
class HandGlide : public ::testing::TestWithParam<GlideCase> {};

TEST_P(HandGlide, TravelsFromTheMiddleOfTheTileToTheMiddleOfTheField) {
  const GlideCase c = GetParam();
  GameHarness::Options options;
  options.seed = c.seed;
  options.screenSize = c.window;
  Screen s(c.screen, options, false, 0.0f);
  auto* controls = s.H().FindComponent<game::ExerciseControls>();
  for (int i = 0; i < 240 && !HandDrawn(s.H()); ++i) s.H().RunFrames(1);
  game::TutorialHand* hand = controls->Hand();
  game::DragButton* tile = controls->TutorialTile();
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(tile, nullptr);
  EXPECT_FALSE(hand->Mirrored());
  EXPECT_TRUE(Near(hand->GetNode().WorldPosition(), Middle(tile->GetNode())));
  ExpectPalmOnItsTile(s, *hand, *tile);
  // On every screen shape the hand is as large beside the tiles (the lines and the stack shrink
  // to fit a narrow screen, and so does the hand).
  EXPECT_NEAR(hand->GetNode().WorldRect().width / tile->GetNode().WorldRect().width, 120.0f / 150.0f, 0.01f);
  // It stands 0.4 s, glides 1.0 s and stands again at the field.
  s.H().RunSeconds(1.5f);
  EXPECT_TRUE(Near(hand->GetNode().WorldPosition(), Middle(*s.Find("Field"))));
}

// Seeds that draw a tile of the upper row and one of the lower row on each screen.
INSTANTIATE_TEST_SUITE_P(Screens, HandGlide,
                         ::testing::Values(GlideCase{"Addition_2", 1}, GlideCase{"Addition_2", 2},
                                           GlideCase{"Addition_2", 3}, GlideCase{"Multiplication", 1},
                                           GlideCase{"Multiplication", 2}, GlideCase{"Multiplication", 3},
                                           GlideCase{"Addition_2", 1, {1600, 1200}},
                                           GlideCase{"Multiplication", 2, {1600, 1200}},
                                           GlideCase{"Multiplication", 3, {2520, 1080}}));

}  // namespace
