// The screen "Multiplication": equal groups of one tile along the cells 0 to 100.
#include <gtest/gtest.h>

#include <ostream>

#include "exercises/groups/multiplication_controls.h"
#include "groups_harness.h"

namespace {

using groups_test::Range;
using groups_test::Span;
using groups_test::Screen;

// Dragging a tile before anything is laid previews "0 × n = 0"; a drop beside the field keeps it.
struct PreviewCase {
  int tile;
  const char* rhs;
};
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << "tile " << c.tile; }
class MultiplicationPreview : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(MultiplicationPreview, DraggingATileFirstPreviewsZeroGroupsOfIt) {
  Screen s("Multiplication");
  game::DragButton& tile = GetParam().tile == 0 ? s.ZeroTile() : s.Tile(GetParam().tile);
  // Released high above the field: a miss.
  s.DropAt(tile, {960, 1040}, 1.2f);
  EXPECT_EQ(s.Text("Rhs"), GetParam().rhs);
  EXPECT_EQ(s.Text("Lhs"), "0");
  EXPECT_EQ(s.Text("Result"), "0");
  EXPECT_TRUE(s.TileLine().ButtonCache().empty());
}

INSTANTIATE_TEST_SUITE_P(Tiles, MultiplicationPreview,
                         ::testing::Values(PreviewCase{7, "7"}, PreviewCase{0, "0"}, PreviewCase{10, "10"}));

TEST(Multiplication, ThreeGroupsOfThreeLieEndToEndWithTheirBadges) {
  Screen s("Multiplication");
  s.DropRepeatedly(3, 3);
  EXPECT_EQ(s.LaidRuns(101), (std::vector<Span>{{1, 3}, {4, 3}, {7, 3}}));
  EXPECT_EQ(s.LaidBadges(true), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s.Text("Lhs"), "3");
  EXPECT_EQ(s.Text("Rhs"), "3");
  EXPECT_EQ(s.Text("Result"), "9");
  EXPECT_EQ(s.FullCells(), std::vector<int>{9});
  // A fresh 3 is back in its slot and is the only tile that can be dragged.
  EXPECT_EQ(s.DraggableStackTiles(), std::vector<int>{3});
  EXPECT_EQ(s.CountOf("Button: 3"), 3);
  EXPECT_EQ(s.CuesOf("AfterProcess"), 3);
  EXPECT_TRUE(s.Active("RefreshButton"));
}

}  // namespace

namespace {

// Tile 4 again and again: the view widens 10 → 20 → 30 cells, and scrolls once it cannot widen.
struct GrowthStep {
  int product;
  int visibleCount;
  int firstInView;
};
TEST(Multiplication, RepeatedFoursWidenTheViewThenScrollIt) {
  Screen s("Multiplication");
  const GrowthStep steps[] = {{4, 10, 0},  {8, 10, 0},  {12, 20, 0}, {16, 20, 0},
                              {20, 30, 0}, {24, 30, 0}, {28, 30, 0}, {32, 30, 3}};
  auto& controls = s.Controls<game::MultiplicationControls>();
  for (const GrowthStep& step : steps) {
    SCOPED_TRACE("product " + std::to_string(step.product));
    s.Drop(s.Tile(4));
    EXPECT_EQ(s.Text("Result"), std::to_string(step.product));
    EXPECT_EQ(controls.CurrentVisibleNumberCount(), step.visibleCount);
    EXPECT_EQ(s.NumberLine().VisibleNumberCount(), step.visibleCount);
    EXPECT_EQ(s.CellsInView(), Range(step.firstInView, step.firstInView + step.visibleCount - 1));
    EXPECT_EQ(s.FullCells(), std::vector<int>{step.product});
    // Also after a widening, which lays the tile again while its first slide runs, the slide's end
    // still hands the fresh 4 to the child.
    EXPECT_EQ(s.DraggableStackTiles(), std::vector<int>{4});
  }
  // Every group was laid again at each widening and still lies end to end from cell 1.
  std::vector<Span> expected;
  for (int k = 0; k < 8; ++k) expected.push_back({1 + 4 * k, 4});
  EXPECT_EQ(s.LaidRuns(101), expected);
}

// The last group ends on cell 100 at most; after it nothing can be dragged.
struct LastGroupCase {
  int tile;
  int groups;
};
void PrintTo(const LastGroupCase& c, std::ostream* os) { *os << c.groups << " groups of " << c.tile; }
class MultiplicationLastGroup : public ::testing::TestWithParam<LastGroupCase> {};

TEST_P(MultiplicationLastGroup, NoTileCanBeDraggedOnceTheNextGroupWouldPassOneHundred) {
  Screen s("Multiplication");
  const auto [tile, groups] = GetParam();
  for (int k = 1; k <= groups; ++k) {
    ASSERT_EQ(s.DraggableStackTiles(), k == 1 ? Range(1, 10) : std::vector<int>{tile}) << "before group " << k;
    s.Drop(s.Tile(tile), 0.6f);
  }
  EXPECT_EQ(s.Text("Result"), std::to_string(tile * groups));
  EXPECT_TRUE(s.DraggableStackTiles().empty());
  EXPECT_TRUE(s.Controls<game::MultiplicationControls>().IsComplete());
  // The fresh tile does not move when the child tries.
  const platform::Vec2 before = s.Tile(tile).GetNode().WorldPosition();
  s.Drop(s.Tile(tile));
  EXPECT_EQ(s.Tile(tile).GetNode().WorldPosition(), before);
  EXPECT_EQ(static_cast<int>(s.TileLine().ButtonCache().size()), groups);
}

INSTANTIATE_TEST_SUITE_P(Tiles, MultiplicationLastGroup,
                         ::testing::Values(LastGroupCase{10, 10}, LastGroupCase{7, 14}, LastGroupCase{1, 100}));

TEST(Multiplication, TheZeroTileCountsGroupsOfNothing) {
  Screen s("Multiplication");
  s.Drop(s.ZeroTile(), 1.2f);
  EXPECT_EQ(s.Text("Lhs"), "1");
  EXPECT_EQ(s.Text("Rhs"), "0");
  EXPECT_EQ(s.Text("Result"), "0");
  EXPECT_EQ(s.FullCells(), std::vector<int>{0});
  EXPECT_EQ(s.FadedStackTiles(), Range(1, 10));
  EXPECT_TRUE(s.DraggableStackTiles().empty());
  EXPECT_TRUE(s.TileLine().ButtonCache().empty());
  // It came back to its slot and can be dropped again.
  s.Drop(s.ZeroTile(), 1.2f);
  EXPECT_EQ(s.Text("Lhs"), "2");
  EXPECT_EQ(s.Text("Result"), "0");
  EXPECT_TRUE(s.DraggableStackTiles().empty());
}

TEST(Multiplication, AFirstGroupPutsTheZeroTileAway) {
  Screen s("Multiplication");
  s.Drop(s.Tile(3));
  game::DragButton& zero = s.ZeroTile();
  EXPECT_TRUE(zero.Hidden());
  EXPECT_FALSE(zero.Enabled());
  const platform::Vec2 before = zero.GetNode().WorldPosition();
  s.Drop(zero);
  EXPECT_EQ(zero.GetNode().WorldPosition(), before);
  EXPECT_EQ(s.Text("Lhs"), "1");
  EXPECT_EQ(s.Text("Result"), "3");
}

// The arrow keys step the line one cell as the arrow buttons do, with the slide cue.
struct StepCase {
  const char* how;
  int rightSteps;  // steps right first
  bool left;       // then one step left (else one more right)
  bool useKeys;
  int expectedIndex;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.how; }
class MultiplicationArrows : public ::testing::TestWithParam<StepCase> {};

TEST_P(MultiplicationArrows, ArrowsStepTheLineByOneCell) {
  const StepCase c = GetParam();
  Screen s("Multiplication");
  for (int i = 0; i < c.rightSteps; ++i) {
    s.TapNode("RightArrow");
    s.H().RunSeconds(0.6f);
  }
  const int cues = s.CuesOf("SlideNumberLine");
  if (c.useKeys)
    s.H().KeyDown(c.left ? platform::Key::Left : platform::Key::Right);
  else
    s.TapNode(c.left ? "LeftArrow" : "RightArrow");
  s.H().RunSeconds(0.6f);
  EXPECT_EQ(s.NumberLine().CursorIndex(), c.expectedIndex);
  EXPECT_EQ(s.CellsInView(), Range(c.expectedIndex, c.expectedIndex + 9));
  EXPECT_EQ(s.CuesOf("SlideNumberLine"), cues + 1);
  // The tile line moved with it.
  EXPECT_FLOAT_EQ(s.TileLine()._scrollView->HorizontalNormalizedPosition(),
                  s.NumberLine()._scrollView->HorizontalNormalizedPosition());
}

INSTANTIATE_TEST_SUITE_P(Steps, MultiplicationArrows,
                         ::testing::Values(StepCase{"right key from the start", 0, false, true, 1},
                                           StepCase{"left key after three", 3, true, true, 2},
                                           StepCase{"left key at the start", 0, true, true, 0},
                                           StepCase{"right button", 2, false, false, 3},
                                           StepCase{"left button", 2, true, false, 1}));

TEST(Multiplication, RefreshOpensANewExercise) {
  Screen s("Multiplication");
  EXPECT_FALSE(s.Active("RefreshButton"));
  s.Drop(s.Tile(5));
  ASSERT_TRUE(s.Active("RefreshButton"));
  const int starts = s.CuesOf("GamePlayStart");
  s.TapNode("RefreshButton");
  s.H().RunSeconds(1.5f);
  EXPECT_EQ(s.H().CurrentScreen(), "Multiplication");
  EXPECT_TRUE(s.TileLine().ButtonCache().empty());
  EXPECT_EQ(s.Text("Lhs"), "");
  EXPECT_EQ(s.CuesOf("GamePlayStart"), starts + 1);
}

}  // namespace
