// The screen "Addition_3" played as a child plays it.
#include "tests/behaviour/additive/additive_support.h"

namespace additive_test {
namespace {

// Plays the three-addend exercise in a booted game by dragging tiles onto "Field". The
// parameterised test follows one sum through three placements and after each compares the texts,
// the cells a tile covers, the bright cells and the cue count. The single tests look at when the
// stack thaws, at a third drop made before the second has ended, and at refresh. Each drag waits
// for WaitForSlideIn first, and Settle lets a placement end before its position is read.
struct ThreeAddends {
  int a;
  int b;
  int c;
};

class AdditionThreePlay : public ::testing::TestWithParam<ThreeAddends> {};

TEST_P(AdditionThreePlay, ThreeRunsEndToEndWithThePartialSumMarkedFirst) {
  const ThreeAddends t = GetParam();
  Screen s("Addition_3");
  s.WaitForSlideIn();
  EXPECT_EQ(s.NumberLine().NumberCount(), 31);
  EXPECT_EQ(s.FullCells(), Screen::Range(0, 30));
  for (const char* name : {"Lhs", "Rhs", "Rhs2", "Result"}) EXPECT_EQ(s.TextOf(name), "") << name;

  // Holds on to the laid tile: a fresh copy takes over its slot, so a later s.Tile(t.a) would
  // return the copy. The sums 10+10+10 and 1+1+1 depend on this.
  DragButton& first = s.Tile(t.a);
  s.DropOnField(first);
  s.Settle();
  EXPECT_EQ(s.TextOf("Lhs"), std::to_string(t.a));
  EXPECT_EQ(s.Covers(first), std::make_pair(1, t.a));
  EXPECT_EQ(s.FullCells(), Screen::Range(0, 30));
  EXPECT_EQ(s.Plays(ZorvikAudio::AfterProcess), 0);

  DragButton& second = s.Tile(t.b);
  s.DropOnField(second);
  s.Settle();
  EXPECT_EQ(s.TextOf("Rhs"), std::to_string(t.b));
  EXPECT_EQ(s.TextOf("Result"), "") << "the sum is written with the third tile only";
  // Cell 0 is never covered, so the second run starts one cell past the first: 2 and 5 give cells
  // 3 to 7, and only cell 7 stays bright.
  EXPECT_EQ(s.Covers(second), std::make_pair(t.a + 1, t.a + t.b));
  EXPECT_EQ(s.FullCells(), std::vector<int>{t.a + t.b});
  EXPECT_EQ(s.Plays(ZorvikAudio::AfterProcess), 1);
  EXPECT_FALSE(s.RefreshShown());

  DragButton& third = s.Tile(t.c);
  s.DropOnField(third);
  s.Settle();
  EXPECT_EQ(s.TextOf("Lhs"), std::to_string(t.a));
  EXPECT_EQ(s.TextOf("Rhs"), std::to_string(t.b));
  EXPECT_EQ(s.TextOf("Rhs2"), std::to_string(t.c));
  EXPECT_EQ(s.TextOf("Result"), std::to_string(t.a + t.b + t.c));
  // For 2, 5, 4 the third tile covers cells 8 to 11, and the bright cell moves from 7 to 11.
  EXPECT_EQ(s.Covers(third), std::make_pair(t.a + t.b + 1, t.a + t.b + t.c));
  EXPECT_EQ(s.FullCells(), std::vector<int>{t.a + t.b + t.c});
  EXPECT_EQ(s.PressableCells(), std::vector<int>{t.a + t.b + t.c});
  // Plays counts from boot, so this is the total of the second and third placements.
  EXPECT_EQ(s.Plays(ZorvikAudio::AfterProcess), 2);
  EXPECT_TRUE(s.RefreshShown());
  EXPECT_TRUE(s.DraggableNumbers().empty());
}

INSTANTIATE_TEST_SUITE_P(Sums, AdditionThreePlay,
                         ::testing::Values(ThreeAddends{2, 5, 4}, ThreeAddends{10, 10, 10}, ThreeAddends{1, 1, 1}),
                         [](const auto& info) {
                           return std::to_string(info.param.a) + "_" + std::to_string(info.param.b) + "_" +
                                  std::to_string(info.param.c);
                         });

TEST(AdditionThree, AfterTheSecondStepThePoppedTileCanBeDraggedAtOnceTheRestHalfASecondLater) {
  Screen s("Addition_3");
  s.WaitForSlideIn();
  s.DropOnField(s.Tile(2));
  s.Settle();
  s.DropOnField(s.Tile(5));
  // Read without a Settle, while the placement is still running.
  EXPECT_EQ(s.DraggableNumbers(), std::vector<int>{5});
  s.Settle();
  EXPECT_EQ(s.DraggableNumbers(), Screen::Range(1, 10));
}

TEST(AdditionThree, TheFreshTileCompletesTheExerciseBeforeTheSecondPlacementEndsAndNothingThawsAfter) {
  Screen s("Addition_3");
  s.WaitForSlideIn();
  s.DropOnField(s.Tile(2));
  s.Settle();
  s.DropOnField(s.Tile(5));
  // The copy of 5 that popped in is draggable at once: it ends the exercise within the 0.5 s.
  s.DropOnField(s.Tile(5));
  // 2 + 5 + 5, read before Settle because the text is there as soon as the tile drops.
  EXPECT_EQ(s.TextOf("Result"), "12");
  s.Settle();
  // The second placement's end must not make the stack draggable again.
  EXPECT_TRUE(s.DraggableNumbers().empty());
  EXPECT_EQ(s.FullCells(), std::vector<int>{12});
}

TEST(AdditionThree, RefreshOpensAddThreeAgain) {
  Screen s("Addition_3");
  s.WaitForSlideIn();
  for (int k : {1, 2, 3}) {
    s.DropOnField(s.Tile(k));
    s.Settle();
  }
  ASSERT_TRUE(s.RefreshShown());
  s.H().Tap(s.Node("RefreshButton"));
  s.H().RunFrames(2);
  EXPECT_EQ(s.H().CurrentScreen(), "Addition_3");
  EXPECT_EQ(s.TextOf("Result"), "");
}

}  // namespace
}  // namespace additive_test
