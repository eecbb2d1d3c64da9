// The repeated-group controllers answer to their operations by name: what the screen's buttons,
// cells and tiles call does the same when called on the controller.
#include <gtest/gtest.h>

#include <string>

#include "exercises/groups/division_controls.h"
#include "exercises/groups/multiplication_controls.h"
#include "exercises/groups/rhytmical_controls_v2.h"
#include "exercises/groups/rythmical_controls.h"
#include "exercises/groups/rythmical_controls_v2.h"
#include "groups_harness.h"
#include "widgets/number.h"

namespace {

using groups_test::Range;
using groups_test::Screen;
using groups_test::Span;

TEST(Operations, MultiplicationPreviewsLaysAndWidensByName) {
  Screen s("Multiplication");
  auto& controls = s.Controls<game::MultiplicationControls>();
  platform::PointerEventData data;
  controls.DragButton_DragStarted(s.Tile(7), data);
  // Starting a drag previews the tile in Rhs alone; Lhs and Result stay 0 because nothing has been
  // laid yet.
  EXPECT_EQ(s.Text("Rhs"), "7");
  EXPECT_EQ(s.Text("Lhs"), "0");
  EXPECT_EQ(s.Text("Result"), "0");
  game::DragButton& three = s.Tile(3);
  controls.OnNumberDropped(three);
  s.H().RunSeconds(0.7f);
  // Lhs counts the laid tiles and Result is the product: one tile of 3 gives 1 x 3 = 3. A span is
  // first cell and length, so {1, 3} covers cells 1 to 3 and leaves cell 0 free as the start.
  EXPECT_EQ(s.Text("Lhs"), "1");
  EXPECT_EQ(s.Text("Result"), "3");
  EXPECT_EQ(s.LaidRuns(101), (std::vector<Span>{{1, 3}}));
  controls.SetBottomLineNumberCount(20);
  s.H().RunSeconds(0.7f);
  EXPECT_EQ(s.NumberLine().VisibleNumberCount(), 20);
  EXPECT_EQ(s.LaidRuns(101), (std::vector<Span>{{1, 3}}));
  controls.OnRightArrowClicked();
  controls.OnLeftArrowClicked();
  // The cue count runs from the opening of the screen, so the drop and the widening must not have
  // added a slide cue of their own.
  EXPECT_EQ(s.CuesOf("SlideNumberLine"), 2);
  // One tile drawn for the tutorial is the only configured tile that can be dragged.
  game::DragButton* drawn = controls.SelectRandomDraggableButton();
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->Draggable());
  EXPECT_FALSE(s.ZeroTile().Draggable());
}

TEST(Operations, SkipCountingLaysAJumpByName) {
  Screen s("Rythmical");
  auto& controls = s.Controls<game::RythmicalControls>();
  controls.OnNumberDropped(s.Tile(4));
  s.H().RunSeconds(0.7f);
  EXPECT_EQ(s.LaidRuns(101), (std::vector<Span>{{1, 4}}));
  EXPECT_EQ(s.FullCells(), std::vector<int>{4});
}

TEST(Operations, DivisionChoosesAndPicksByName) {
  Screen s("Division");
  auto& controls = s.Controls<game::DivisionControls>();
  controls.RangeSelection(30);
  s.H().RunSeconds(0.7f);
  // In division a decade shows the ten numbers that end with it: 30 brings 21 to 30 into view.
  EXPECT_EQ(s.CellsInView(), Range(21, 30));
  game::Number* pick = controls.SelectRandomNumber(false);
  ASSERT_NE(pick, nullptr);
  EXPECT_GE(pick->Value(), 21);
  EXPECT_LE(pick->Value(), 30);
  // The pick is random, so the expected log line is built from its value.
  EXPECT_EQ(s.CountOf("[SELECTED INDEX] " + std::to_string(pick->Value()) + ", _selectedRange: 30"), 1);
  // 7 lies outside the cells in view; the operation called by name accepts it all the same.
  controls.NumberSelection(7);
  EXPECT_EQ(s.Text("Lhs"), "7");
  game::DragButton* drawn = controls.SelectRandomDraggableButton();
  ASSERT_NE(drawn, nullptr);
  EXPECT_LE(drawn->Number(), 7);
  EXPECT_EQ(s.DraggableStackTiles(), std::vector<int>{drawn->Number()});
  controls.OnNumberDropped(s.Tile(7));
  s.H().RunSeconds(0.7f);
  // 7 goes into 7 once, whichever tile was drawn before: quotient 1, remainder 0.
  EXPECT_EQ(s.Text("Result"), "1");
  EXPECT_EQ(s.Text("Reminder"), "0");
}

TEST(Operations, CountingFromAStartChoosesAndJumpsByName) {
  GameHarness::Options options;
  options.rhythm = "range";
  Screen s("Rythmical", options);
  auto& controls = s.Controls<game::RythmicalControlsv2>();
  controls.RangeSelection(30);
  s.H().RunSeconds(0.7f);
  // Here decade 30 stands for the ten numbers before it, unlike division's 21 to 30.
  EXPECT_EQ(s.CellsInView(), Range(20, 29));
  controls.NumberSelection(23);
  s.H().RunSeconds(0.5f);
  EXPECT_EQ(s.CountOf("23"), 1);
  EXPECT_EQ(s.FullCells(), std::vector<int>{23});
}

TEST(Operations, CountingWithARemainderChoosesByName) {
  GameHarness::Options options;
  options.rhythm = "remainder";
  Screen s("Rythmical", options);
  auto& controls = s.Controls<game::RhytmicalControlsv2>();
  controls.RangeSelection(20);
  s.H().RunSeconds(0.7f);
  EXPECT_EQ(s.CellsInView(), Range(21, 30));
  controls.NumberSelection(12);
  EXPECT_EQ(s.Text("Lhs"), "12");
  // Choosing 12 cuts the line to labels 1 to 12. Cell indexes start at 0 on this line, so a jump
  // back of 4 covers indexes 8 to 11, which are labels 9 to 12.
  EXPECT_EQ(s.NumberLine().NumberCount(), 12);
  controls.OnNumberDropped(s.Tile(4));
  s.H().RunSeconds(0.7f);
  EXPECT_EQ(s.LaidRuns(12), (std::vector<Span>{{8, 4}}));
}

}  // namespace
