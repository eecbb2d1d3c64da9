// What the additive screens stay sound against although a child cannot bring it about by playing:
// the frame's operations called directly on the real screens.
#include <cmath>

#include "exercises/additive/addition_two_controls.h"
#include "exercises/additive/comparison_controls.h"
#include "exercises/additive/subtraction_controls.h"
#include "tests/behaviour/additive/additive_support.h"

namespace additive_test {
namespace {

using game::ExerciseControls;

ExerciseControls& Controls(Screen& s) { return *s.H().FindComponent<ExerciseControls>(); }

// Plays the tutorial of a two-step screen to its end: the hand then pulses over refresh.
void PlayTutorialToTheEnd(Screen& s, const char* firstField, const char* secondField) {
  s.WaitForSlideIn();
  s.H().RunFrames(2);
  DragButton* first = Controls(s).TutorialTile();
  ASSERT_NE(first, nullptr);
  s.DragOnto(*first, firstField);
  s.H().RunSeconds(0.6f);
  DragButton* second = Controls(s).TutorialTile();
  ASSERT_NE(second, nullptr);
  s.DragOnto(*second, secondField);
  s.Settle();
}

struct CompleteScreen {
  const char* screen;
  const char* firstField;
  const char* secondField;
  const char* key;
};

class AfterTheTutorialEnded : public ::testing::TestWithParam<CompleteScreen> {};

TEST_P(AfterTheTutorialEnded, AMissOnlySendsTheTileBackAndTheHandStaysOverRefresh) {
  const CompleteScreen c = GetParam();
  Screen s(c.screen, {});
  PlayTutorialToTheEnd(s, c.firstField, c.secondField);
  ASSERT_TRUE(Controls(s).IsComplete());
  ASSERT_EQ(s.Stored(c.key), 1);
  platform::Ref<game::TutorialHand> hand(s.Hand());
  ASSERT_TRUE(hand);
  DragButton* tile = nullptr;
  for (int i = 0; i < s.Stack().SlotCount() && !tile; ++i) tile = s.Stack().Slot(i);
  ASSERT_NE(tile, nullptr);
  const Vec2 home = tile->GetNode().WorldPosition();

  // A drop reported by a tile lying in its slot, away from every field.
  Controls(s).DragButton_Dropped(*tile);
  s.Settle();
  EXPECT_EQ(tile->GetNode().WorldPosition(), home);
  EXPECT_TRUE(hand) << "the tutorial does not start over on a finished exercise";
  EXPECT_EQ(s.Hand(), hand.Get());
  EXPECT_NEAR((hand->GetNode().WorldPosition() - s.Node("RefreshButton").WorldPosition()).Length(), 0.0f, 1.0f);
  EXPECT_TRUE(s.DraggableNumbers().empty()) << "no tile wakes up after the end";
}

INSTANTIATE_TEST_SUITE_P(Screens, AfterTheTutorialEnded,
                         ::testing::Values(CompleteScreen{"Addition_2", "Field", "Field", "addTutorial"},
                                           CompleteScreen{"Comparison", "Field", "BottomField", "compTutorial"}),
                         [](const auto& info) { return std::string(info.param.screen); });

TEST(SelectRandomDraggableButton, ReturnsNoneWhenNoFilledSlotQualifies) {
  Screen s("Subtraction");
  s.WaitForSlideIn();
  auto& controls = *s.H().FindComponent<game::SubtractionControls>();
  // No tile of the stack carries a number of 0 or less: the draw gives up instead of looping.
  EXPECT_EQ(controls.SelectRandomDraggableButton(0), nullptr);
  EXPECT_TRUE(s.DraggableNumbers().empty());
  // With a bound it can meet, it draws a tile no larger than the bound.
  DragButton* drawn = controls.SelectRandomDraggableButton(3);
  ASSERT_NE(drawn, nullptr);
  EXPECT_LE(drawn->Number(), 3);
  EXPECT_EQ(s.DraggableNumbers(), std::vector<int>{drawn->Number()});
}

TEST(SelectRandomDraggableButton, ATutorialOverAnEmptyStackPointsNowhereAndWritesNoTileName) {
  Screen s("Addition_2");
  s.WaitForSlideIn();
  // Every slot emptied: nothing is left to point at.
  NumberStackControls& stack = s.Stack();
  for (int i = 0; i < stack.SlotCount(); ++i)
    if (DragButton* tile = stack.Slot(i)) stack.DiscardButton(*tile, true);
  const size_t logStart = s.H().LogLines().size();
  Controls(s).StartTutorial();
  s.H().RunSeconds(1.0f);
  ASSERT_NE(s.Hand(), nullptr);
  EXPECT_EQ(Controls(s).TutorialTile(), nullptr);
  EXPECT_FALSE(s.Hand()->Seq() && s.Hand()->Seq()->IsActive()) << "the hand does not glide from nowhere";
  EXPECT_TRUE(s.LogSince(logStart).empty());
}

TEST(Subtraction, TakingZeroFromZeroLeavesThePlateLabelAtItsLeftEnd) {
  Screen s("Subtraction");
  s.WaitForSlideIn();
  auto& controls = *s.H().FindComponent<game::SubtractionControls>();
  controls.NumberSelection(0);
  s.Settle();
  const size_t logStart = s.H().LogLines().size();
  // The zero tile as subtrahend of the minuend 0: the label's place divides by the minuend.
  DragButton& zero = *s.Node("ZeroTile").GetComponent<DragButton>();
  controls.OnSecondNumberDropped(zero);
  s.Settle();
  EXPECT_EQ(s.TextOf("Result"), "0");
  DragButton* plate = controls.Plate();
  ASSERT_NE(plate, nullptr);
  ASSERT_TRUE(plate->_labelRect);
  const Vec2 label = plate->_labelRect->AnchoredPosition();
  EXPECT_TRUE(std::isfinite(label.x));
  EXPECT_TRUE(std::isfinite(label.y));
  EXPECT_EQ(plate->Label(), "0");
  const auto lines = s.LogSince(logStart);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "0"), lines.end()) << "the plate's number goes to the log";
  // The label is sent to the plate's left end: a share of 0, not a number divided by zero.
  bool moved = false;
  for (const auto& line : lines)
    if (line.rfind("[SIZE] ", 0) == 0) {
      moved = true;
      EXPECT_TRUE(line.size() >= 8 && line.compare(line.size() - 8, 8, " perc: 0") == 0) << line;
    }
  EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace additive_test
