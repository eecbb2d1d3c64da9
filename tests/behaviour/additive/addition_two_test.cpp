// The screen "Addition_2" played as a child plays it.
#include "tests/behaviour/additive/additive_support.h"

namespace additive_test {
namespace {

struct TwoAddends {
  int a;
  int b;
};

class AdditionTwoPlay : public ::testing::TestWithParam<TwoAddends> {};

TEST_P(AdditionTwoPlay, TwoTilesLieEndToEndAndOnlyTheSumStaysBright) {
  const TwoAddends c = GetParam();
  Screen s("Addition_2");
  s.WaitForSlideIn();
  EXPECT_EQ(s.TextOf("Lhs"), "");
  EXPECT_EQ(s.TextOf("Rhs"), "");
  EXPECT_EQ(s.TextOf("Result"), "");
  EXPECT_EQ(s.NumberLine().NumberCount(), 21);
  EXPECT_EQ(s.NumberLine().At(20)->Label(), "20");
  EXPECT_EQ(s.FullCells(), Screen::Range(0, 20));
  EXPECT_FALSE(s.RefreshShown());
  EXPECT_TRUE(s.TutorialButtonShown());

  DragButton& first = s.Tile(c.a);
  s.DropOnField(first);
  EXPECT_EQ(s.TextOf("Lhs"), std::to_string(c.a));
  EXPECT_EQ(s.TextOf("Rhs"), "");
  EXPECT_EQ(s.TextOf("Result"), "");
  EXPECT_FALSE(s.TutorialButtonShown());
  s.Settle();
  EXPECT_TRUE(s.LiesOn(first, "TileLine"));
  EXPECT_EQ(s.Covers(first), std::make_pair(1, c.a));
  // The first step leaves the number line alone and plays no cue of its own.
  EXPECT_EQ(s.FullCells(), Screen::Range(0, 20));
  EXPECT_EQ(s.Plays(ZorvikAudio::AfterProcess), 0);
  // A fresh copy of the tile popped into the emptied slot.
  ASSERT_NE(&s.Tile(c.a), &first);

  DragButton& second = s.Tile(c.b);
  s.DropOnField(second);
  s.Settle();
  EXPECT_EQ(s.TextOf("Lhs"), std::to_string(c.a));
  EXPECT_EQ(s.TextOf("Rhs"), std::to_string(c.b));
  EXPECT_EQ(s.TextOf("Result"), std::to_string(c.a + c.b));
  EXPECT_EQ(s.Covers(first), std::make_pair(1, c.a));
  EXPECT_EQ(s.Covers(second), std::make_pair(c.a + 1, c.a + c.b));
  EXPECT_EQ(s.FullCells(), std::vector<int>{c.a + c.b});
  EXPECT_EQ(s.PressableCells(), std::vector<int>{c.a + c.b});
  EXPECT_EQ(s.Plays(ZorvikAudio::AfterProcess), 1);
  EXPECT_TRUE(s.RefreshShown());
  // Complete: nothing can be dragged any more.
  EXPECT_TRUE(s.DraggableNumbers().empty());
}

INSTANTIATE_TEST_SUITE_P(Sums, AdditionTwoPlay,
                         ::testing::Values(TwoAddends{3, 4}, TwoAddends{10, 10}, TwoAddends{1, 9}, TwoAddends{6, 6}),
                         [](const auto& info) {
                           return std::to_string(info.param.a) + "_plus_" + std::to_string(info.param.b);
                         });

TEST(AdditionTwo, AfterTheLastStepATileDraggedToTheFieldStaysInTheStack) {
  Screen s("Addition_2");
  s.WaitForSlideIn();
  s.DropOnField(s.Tile(3));
  s.Settle();
  s.DropOnField(s.Tile(4));
  s.Settle();
  DragButton& other = s.Tile(5);
  const Vec2 before = other.GetNode().WorldPosition();
  s.DropOnField(other);
  s.Settle();
  EXPECT_EQ(other.GetNode().WorldPosition(), before);
  EXPECT_EQ(s.TextOf("Result"), "7");
  EXPECT_EQ(s.Plays(ZorvikAudio::AfterProcess), 1);
}

TEST(AdditionTwo, NothingCanBeDraggedWithinHalfASecondAfterTheFirstStep) {
  Screen s("Addition_2");
  s.WaitForSlideIn();
  s.DropOnField(s.Tile(2));
  // The harness's drag took a few frames; the placement runs 0.5 s.
  EXPECT_TRUE(s.DraggableNumbers().empty());
  DragButton& early = s.Tile(5);
  const Vec2 before = early.GetNode().WorldPosition();
  s.DropOnField(early);
  EXPECT_EQ(early.GetNode().WorldPosition(), before);
  EXPECT_EQ(s.TextOf("Rhs"), "");
  s.Settle();
  // Outside a tutorial the whole stack thaws once the first tile lies, the fresh copy included.
  EXPECT_EQ(s.DraggableNumbers(), Screen::Range(1, 10));
}

TEST(AdditionTwo, AMissSendsTheTileBackAndChangesNoText) {
  Screen s("Addition_2");
  s.WaitForSlideIn();
  DragButton& tile = s.Tile(6);
  const Vec2 home = tile.GetNode().WorldPosition();
  s.DropBeside(tile);
  s.Settle();
  EXPECT_EQ(tile.GetNode().WorldPosition(), home);
  EXPECT_EQ(&s.Tile(6), &tile);
  EXPECT_EQ(s.TextOf("Lhs"), "");
  EXPECT_EQ(s.DraggableNumbers(), Screen::Range(1, 10));
  // The same tile still counts when it is dropped on the field afterwards.
  s.DropOnField(tile);
  EXPECT_EQ(s.TextOf("Lhs"), "6");
}

TEST(AdditionTwo, RefreshOpensTheSameScreenAnewWithTheStartAndButtonCues) {
  Screen s("Addition_2");
  s.WaitForSlideIn();
  s.DropOnField(s.Tile(3));
  s.Settle();
  s.DropOnField(s.Tile(4));
  s.Settle();
  const int start = s.Plays(ZorvikAudio::GamePlayStart);
  const int press = s.Plays(ZorvikAudio::ButtonPress);
  s.H().Tap(s.Node("RefreshButton"));
  s.H().RunFrames(2);
  EXPECT_EQ(s.H().CurrentScreen(), "Addition_2");
  EXPECT_EQ(s.Plays(ZorvikAudio::GamePlayStart), start + 1);
  EXPECT_EQ(s.Plays(ZorvikAudio::ButtonPress), press + 1);
  EXPECT_EQ(s.TextOf("Lhs"), "");
  EXPECT_EQ(s.TextOf("Result"), "");
  EXPECT_FALSE(s.RefreshShown());
  // The tutorial had been seen before: none starts.
  EXPECT_EQ(s.Hand(), nullptr);
  s.WaitForSlideIn();
  EXPECT_EQ(s.FullCells(), Screen::Range(0, 20));
  EXPECT_EQ(s.DraggableNumbers(), Screen::Range(1, 10));
}

TEST(AdditionTwo, ExitPlaysTheButtonCueAndOpensTheMainMenu) {
  Screen s("Addition_2");
  s.WaitForSlideIn();
  const int press = s.Plays(ZorvikAudio::ButtonPress);
  s.H().Tap(s.Node("ExitButton"));
  s.H().RunFrames(2);
  EXPECT_EQ(s.H().CurrentScreen(), "MainMenu");
  EXPECT_EQ(s.Plays(ZorvikAudio::ButtonPress), press + 1);
}

}  // namespace
}  // namespace additive_test
