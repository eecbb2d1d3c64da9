// The screen "Comparison" played as a child plays it.
#include "tests/behaviour/additive/additive_support.h"

namespace additive_test {
namespace {

// Plays the comparison of two numbers: the first tile goes on "Field", the second on
// "BottomField", and then the sign between them appears. The parameterised test checks that both
// runs start at cell 1 and that the sign is flipped or not according to the pair. The other tests
// drop tiles on the wrong field, or between both fields, to show that each field counts only in
// its own step.
struct Pair {
  int a;
  int b;
  // Whether the sign is expected with a negative x scale: true when a is larger, as in 7 and 4,
  // false for 2 and 9.
  bool mirrored;
};

class ComparisonPlay : public ::testing::TestWithParam<Pair> {};

TEST_P(ComparisonPlay, BothRunsStartAtCellOneAndTheSignPointsAtTheSmaller) {
  const Pair p = GetParam();
  Screen s("Comparison");
  s.WaitForSlideIn();
  EXPECT_EQ(s.NumberLine().NumberCount(), 11);
  EXPECT_FALSE(s.Node("Operation").ActiveSelf());
  EXPECT_EQ(s.TextOf("Lhs"), "");
  EXPECT_EQ(s.TextOf("Rhs"), "");

  DragButton& first = s.Tile(p.a);
  s.DragOnto(first, "Field");
  s.Settle();
  EXPECT_EQ(s.TextOf("Lhs"), std::to_string(p.a));
  EXPECT_TRUE(s.LiesOn(first, "TileLine"));
  EXPECT_EQ(s.Covers(first), std::make_pair(1, p.a));
  // The first tile's slot stays empty for the rest of the exercise.
  EXPECT_EQ(s.Stack().Slot(p.a - 1), nullptr);

  // p.b must differ from p.a, because the slot of p.a is empty by now and Tile would have nothing
  // to return.
  DragButton& second = s.Tile(p.b);
  s.DragOnto(second, "BottomField");
  s.Settle();
  EXPECT_EQ(s.TextOf("Rhs"), std::to_string(p.b));
  EXPECT_TRUE(s.LiesOn(second, "BottomTileLine"));
  // Covers compares x only, so a tile on the lower line is still measured against the one number
  // line: 7 and 4 give cells 1 to 7 and 1 to 4.
  EXPECT_EQ(s.Covers(second), std::make_pair(1, p.b));
  platform::Node& sign = s.Node("Operation");
  EXPECT_TRUE(sign.ActiveInHierarchy());
  EXPECT_EQ(sign.LocalScale().x < 0.0f, p.mirrored);
  // The flip may change only the direction, not the size.
  EXPECT_FLOAT_EQ(std::abs(sign.LocalScale().x), 1.0f);
  EXPECT_EQ(s.Plays(ZorvikAudio::AfterProcess), 1);
  EXPECT_TRUE(s.RefreshShown());
  // The number line is never faded here.
  EXPECT_EQ(s.FullCells(), Screen::Range(0, 10));
  EXPECT_EQ(s.Stack().Slot(p.a - 1), nullptr);
  EXPECT_TRUE(s.DraggableNumbers().empty());
}

INSTANTIATE_TEST_SUITE_P(Pairs, ComparisonPlay,
                         ::testing::Values(Pair{7, 4, true}, Pair{2, 9, false}, Pair{10, 1, true}, Pair{1, 10, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.a) + "_vs_" + std::to_string(info.param.b);
                         });

TEST(Comparison, TheFirstTileOverTheLowerFieldIsAMiss) {
  Screen s("Comparison");
  s.WaitForSlideIn();
  DragButton& tile = s.Tile(5);
  const Vec2 home = tile.GetNode().WorldPosition();
  s.DragOnto(tile, "BottomField");
  s.Settle();
  EXPECT_EQ(tile.GetNode().WorldPosition(), home);
  EXPECT_EQ(s.TextOf("Lhs"), "");
  // The same object is still in the slot, so the tile itself came back and no copy replaced it.
  EXPECT_EQ(&s.Tile(5), &tile);
}

TEST(Comparison, ATileOverBothFieldsBeforeTheFirstStepIsTheFirstNumberOnly) {
  Screen s("Comparison");
  s.WaitForSlideIn();
  const platform::Rect upper = s.Node("Field").WorldRect();
  const platform::Rect lower = s.Node("BottomField").WorldRect();
  // The middle of the gap between the upper field's lower edge and the lower field's upper edge,
  // so that the tile reaches into both.
  const Vec2 between{upper.Center().x, (upper.y + lower.YMax()) * 0.5f};
  DragButton& tile = s.Tile(6);
  s.H().Drag(tile.GetNode(), between);
  s.Settle();
  EXPECT_EQ(s.TextOf("Lhs"), "6");
  // If one drop served both steps, this would read "6" as well.
  EXPECT_EQ(s.TextOf("Rhs"), "");
  EXPECT_TRUE(s.LiesOn(tile, "TileLine"));
  EXPECT_FALSE(s.Node("Operation").ActiveSelf());
  // The second step still waits for another tile.
  s.DragOnto(s.Tile(3), "BottomField");
  s.Settle();
  EXPECT_EQ(s.TextOf("Rhs"), "3");
}

TEST(Comparison, TheSecondTileOverTheUpperFieldIsAMiss) {
  Screen s("Comparison");
  s.WaitForSlideIn();
  s.DragOnto(s.Tile(4), "Field");
  s.Settle();
  DragButton& tile = s.Tile(8);
  const Vec2 home = tile.GetNode().WorldPosition();
  s.DragOnto(tile, "Field");
  s.Settle();
  EXPECT_EQ(tile.GetNode().WorldPosition(), home);
  EXPECT_EQ(s.TextOf("Rhs"), "");
  EXPECT_FALSE(s.Node("Operation").ActiveSelf());
}

}  // namespace
}  // namespace additive_test
