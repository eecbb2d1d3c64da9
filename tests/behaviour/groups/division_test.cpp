// The screen "Division": equal groups taken away from a chosen dividend.
#include <gtest/gtest.h>

#include <ostream>

#include "exercises/groups/division_controls.h"
#include "exercises/groups/rhytmical_controls_v2.h"
#include "groups_harness.h"
#include "widgets/slide_in.h"

namespace {

using groups_test::Range;
using groups_test::Screen;
using groups_test::Span;

// Chooses the dividend in two taps: its decade, then the number.
void ChooseDividend(Screen& s, int decade, int dividend) {
  s.TapCell(decade);
  if (dividend < decade - 9) {
    // Below the decade's window: step left until it is in view.
    for (int i = 0; i < decade - 9 - dividend; ++i) s.TapNode("LeftArrow");
    s.H().RunSeconds(0.6f);
  }
  s.TapCell(dividend);
}

TEST(Division, TheDecadeChoiceShowsItsTenNumbers) {
  Screen s("Division");
  EXPECT_EQ(s.CellsInView(), (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_TRUE(s.DraggableStackTiles().empty());
  s.TapCell(30);
  EXPECT_EQ(s.CellsInView(), Range(21, 30));
  EXPECT_EQ(s.NumberLine().NumberCount(), 101);
}

struct DivisionCase {
  int decade;
  int dividend;
  int divisor;
  std::vector<Span> groups;  // in the order laid
  int quotient;
  int remainder;
};
void PrintTo(const DivisionCase& c, std::ostream* os) { *os << c.dividend << " / " << c.divisor; }
class DivisionExercise : public ::testing::TestWithParam<DivisionCase> {};

TEST_P(DivisionExercise, GroupsAreLaidLeftwardsFromTheDividendAndTheRemainderStays) {
  const DivisionCase c = GetParam();
  Screen s("Division");
  ChooseDividend(s, c.decade, c.dividend);
  EXPECT_EQ(s.Text("Lhs"), std::to_string(c.dividend));
  EXPECT_EQ(s.NumberLine().NumberCount(), c.dividend + 1);
  auto& controls = s.Controls<game::DivisionControls>();
  auto* remainderDisplay = s.Find("RemainderDisplay")->GetComponent<game::SlideIn>();
  const platform::Vec2 hidden = s.Find("RemainderDisplay")->AnchoredPosition();
  for (size_t k = 0; k < c.groups.size(); ++k) {
    EXPECT_FALSE(controls.IsComplete());
    s.Drop(s.Tile(c.divisor));
  }
  EXPECT_EQ(s.LaidRuns(c.dividend + 1), c.groups);
  EXPECT_EQ(s.LaidBadges(false), Range(1, static_cast<int>(c.groups.size())));
  EXPECT_EQ(s.Text("Rhs"), std::to_string(c.divisor));
  EXPECT_EQ(s.Text("Result"), std::to_string(c.quotient));
  EXPECT_EQ(s.Text("Reminder"), std::to_string(c.remainder));
  EXPECT_EQ(s.FullCells(), Range(0, c.remainder));
  EXPECT_TRUE(controls.IsComplete());
  EXPECT_TRUE(s.Active("RefreshButton"));
  EXPECT_TRUE(s.DraggableStackTiles().empty());
  EXPECT_EQ(s.CuesOf("AfterProcess"), 1);
  // The remainder display has slid in from off the screen.
  EXPECT_TRUE(remainderDisplay->IsSlideComplete());
  EXPECT_LT(s.Find("RemainderDisplay")->AnchoredPosition().x, hidden.x - 1000.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Dividends, DivisionExercise,
    ::testing::Values(DivisionCase{30, 23, 5, {{19, 5}, {14, 5}, {9, 5}, {4, 5}}, 4, 3},
                      DivisionCase{20, 12, 3, {{10, 3}, {7, 3}, {4, 3}, {1, 3}}, 4, 0},
                      DivisionCase{10, 9, 6, {{4, 6}}, 1, 3}));

TEST(Division, TilesLargerThanTheDividendFade) {
  Screen s("Division");
  ChooseDividend(s, 10, 7);
  EXPECT_EQ(s.FadedStackTiles(), (std::vector<int>{8, 9, 10}));
  EXPECT_EQ(s.DraggableStackTiles(), Range(1, 7));
  // A faded tile does not follow the finger.
  const platform::Vec2 before = s.Tile(9).GetNode().WorldPosition();
  s.Drop(s.Tile(9));
  EXPECT_EQ(s.Tile(9).GetNode().WorldPosition(), before);
  EXPECT_TRUE(s.TileLine().ButtonCache().empty());
}

TEST(Division, ADividendOfZeroTakesOneTileOverCellZero) {
  Screen s("Division");
  ChooseDividend(s, 10, 0);
  EXPECT_EQ(s.NumberLine().NumberCount(), 1);
  EXPECT_EQ(s.DraggableStackTiles(), Range(1, 10));
  s.Drop(s.Tile(4));
  EXPECT_EQ(s.LaidRuns(1), (std::vector<Span>{{0, 1}}));
  EXPECT_EQ(s.Text("Result"), "0");
  EXPECT_EQ(s.Text("Reminder"), "0");
  EXPECT_TRUE(s.Controls<game::DivisionControls>().IsComplete());
  EXPECT_TRUE(s.DraggableStackTiles().empty());
}

struct UndefinedCase {
  const char* culture;
  const char* word;
};
void PrintTo(const UndefinedCase& c, std::ostream* os) { *os << c.culture; }
class DivisionByZero : public ::testing::TestWithParam<UndefinedCase> {};

TEST_P(DivisionByZero, TheZeroTileShowsThatDividingByZeroIsUndefined) {
  GameHarness::Options options;
  options.culture = GetParam().culture;
  Screen s("Division", options);
  ChooseDividend(s, 20, 14);
  s.Drop(s.ZeroTile(), 1.2f);
  EXPECT_EQ(s.Text("Result"), GetParam().word);
  EXPECT_EQ(s.Text("Rhs"), "0");
  EXPECT_EQ(s.FullCells(), std::vector<int>{0});
  EXPECT_EQ(s.FadedStackTiles(), Range(1, 10));
  EXPECT_TRUE(s.ZeroTile().Hidden());
  EXPECT_TRUE(s.Active("RefreshButton"));
  EXPECT_TRUE(s.TileLine().ButtonCache().empty());
}

// The zero tile dropped first, then a dividend chosen: the division by zero is over and a division
// of its own begins, so "5 ÷ 0 = Undefined" never stands beside groups of 2.
TEST_P(DivisionByZero, ADividendChosenAfterwardsClearsTheUndefinedWord) {
  GameHarness::Options options;
  options.culture = GetParam().culture;
  Screen s("Division", options);
  s.Drop(s.ZeroTile(), 1.2f);
  ASSERT_EQ(s.Text("Result"), GetParam().word);
  // Only the first decade stays bright and pressable.
  s.TapCell(10);
  s.TapCell(5);
  EXPECT_EQ(s.Text("Lhs"), "5");
  EXPECT_EQ(s.Text("Rhs"), "");
  EXPECT_EQ(s.Text("Result"), "");
  EXPECT_FALSE(s.Controls<game::DivisionControls>().Undefined());
  EXPECT_EQ(s.DraggableStackTiles(), Range(1, 5));
  s.Drop(s.Tile(2));
  EXPECT_EQ(s.Text("Rhs"), "");
  EXPECT_EQ(s.Text("Result"), "");
  s.Drop(s.Tile(2));
  EXPECT_EQ(s.Text("Rhs"), "2");
  EXPECT_EQ(s.Text("Result"), "2");
  EXPECT_EQ(s.Text("Reminder"), "1");
  EXPECT_EQ(s.LaidRuns(6), (std::vector<Span>{{4, 2}, {2, 2}}));
}

INSTANTIATE_TEST_SUITE_P(Languages, DivisionByZero,
                         ::testing::Values(UndefinedCase{"en-US", "Undefined"}, UndefinedCase{"tr-TR", "Tanımsız"}));

// A long division (and a long count back) shows at most 30 cells and keeps each new group in view.
struct LongCase {
  const char* name;
  const char* rhythm;  // "" for the division screen
  int decade;
  int lineLength;      // cells of the rebuilt line
  int labelOfIndex0;   // the label of the line's first cell
};
void PrintTo(const LongCase& c, std::ostream* os) { *os << c.name; }
class LongExercise : public ::testing::TestWithParam<LongCase> {};

TEST_P(LongExercise, EachNewGroupComesIntoView) {
  const LongCase c = GetParam();
  GameHarness::Options options;
  if (*c.rhythm) options.rhythm = c.rhythm;
  Screen s(*c.rhythm ? "Rythmical" : "Division", options);
  s.TapCell(c.decade);
  s.TapCell(100);
  EXPECT_EQ(s.NumberLine().VisibleNumberCount(), 30);
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("group " + std::to_string(k));
    s.Drop(s.Tile(7));
    const std::vector<int> seen = s.CellsInView();
    EXPECT_LE(seen.size(), 30u);
    const Span laid = s.LaidRuns(c.lineLength).back();
    const int firstLabel = laid.first + c.labelOfIndex0;
    EXPECT_EQ(firstLabel, 100 - 7 * k + 1);
    EXPECT_EQ(laid.count, 7);
    ASSERT_FALSE(seen.empty());
    EXPECT_LE(seen.front(), firstLabel);
    EXPECT_GE(seen.back(), firstLabel + laid.count - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LongExercise,
                         ::testing::Values(LongCase{"Division", "", 100, 101, 0},
                                           LongCase{"Remainder", "remainder", 90, 100, 1}),
                         [](const ::testing::TestParamInfo<LongCase>& info) { return std::string(info.param.name); });

TEST(Division, AGroupEndingOnTheLastCellOfAShortLineIsInView) {
  Screen s("Division");
  ChooseDividend(s, 10, 10);
  s.Drop(s.Tile(5));
  EXPECT_EQ(s.LaidRuns(11).front(), (Span{6, 5}));
  EXPECT_EQ(s.CellsInView(), Range(1, 10));
}

// A dividend from 10 to 30 puts m of its m + 1 cells in view: the view goes to the dividend's end,
// where the first groups lie, and back to the start for the last group and the remainder.
TEST(Division, ADividendOfTwentyThreeIsInViewWithItsFirstGroupAndTheRemainderWithTheLast) {
  Screen s("Division");
  ChooseDividend(s, 30, 23);
  EXPECT_EQ(s.NumberLine().VisibleNumberCount(), 23);
  EXPECT_EQ(s.CellsInView(), Range(1, 23));
  s.DropRepeatedly(5, 3);
  EXPECT_EQ(s.CellsInView(), Range(1, 23));
  s.Drop(s.Tile(5));
  EXPECT_EQ(s.CellsInView(), Range(0, 22));
  EXPECT_EQ(s.FullCells(), Range(0, 3));
}

// Choosing the number rebuilds the line where the decade choice left it: the new line is not sent
// back to its start, so the chosen number's end of the line stays in view.
struct RebuiltViewCase {
  const char* name;
  const char* rhythm;  // "" for the division screen
  int decade;
  int number;
  std::vector<int> inView;
};
void PrintTo(const RebuiltViewCase& c, std::ostream* os) { *os << c.name; }
class RebuiltLine : public ::testing::TestWithParam<RebuiltViewCase> {};

TEST_P(RebuiltLine, ChoosingTheNumberKeepsTheViewWhereTheDecadeLeftIt) {
  const RebuiltViewCase c = GetParam();
  GameHarness::Options options;
  if (*c.rhythm) options.rhythm = c.rhythm;
  Screen s(*c.rhythm ? "Rythmical" : "Division", options);
  s.TapCell(c.decade);
  s.TapCell(c.number);
  EXPECT_EQ(s.NumberLine().VisibleNumberCount(), 30);
  EXPECT_EQ(s.CellsInView(), c.inView);
  // Laying the first group leaves the view on it.
  s.Drop(s.Tile(5));
  EXPECT_EQ(s.CellsInView(), c.inView);
}

INSTANTIATE_TEST_SUITE_P(Screens, RebuiltLine,
                         ::testing::Values(RebuiltViewCase{"Division", "", 100, 100, Range(71, 100)},
                                           RebuiltViewCase{"Remainder", "remainder", 90, 100, Range(71, 100)}),
                         [](const ::testing::TestParamInfo<RebuiltViewCase>& info) { return std::string(info.param.name); });

}  // namespace
