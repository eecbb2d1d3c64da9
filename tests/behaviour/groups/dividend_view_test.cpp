// The two screens that take groups away from a chosen number (the division, and the counting back
// with a remainder): for every number from 1 to 100 and every divisor up to it, the number's own
// cell is in view once it is chosen, the tile line shows the same stretch as the number line, and
// every group is in view when it has been laid.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "exercises/groups/remainder_controls.h"
#include "groups_harness.h"

namespace {

using groups_test::Screen;

struct DividendCase {
  bool division;  // else the counting back with a remainder
  int number;
};
void PrintTo(const DividendCase& c, std::ostream* os) {
  *os << (c.division ? "division " : "remainder ") << c.number;
}

GameHarness::Options Options(bool division) {
  GameHarness::Options options;
  if (!division) options.rhythm = "remainder";
  // Frames only tick: the lines are read from the tree, not from what was drawn.
  options.drawEveryFrame = false;
  return options;
}

// Taps the decade that brings the number into view (stepping left where no decade does), then it.
void Choose(Screen& s, bool division, int number) {
  int decade = 0;
  int stepsLeft = 0;
  if (division) {
    decade = std::max(10, (number + 9) / 10 * 10);  // shows decade − 9 .. decade
  } else if (number <= 10) {
    decade = 10;  // shows 11 .. 20; ten steps left show 1 .. 10
    stepsLeft = 10;
  } else {
    decade = (number - 1) / 10 * 10;  // shows decade + 1 .. decade + 10
  }
  s.TapCell(decade);
  for (int i = 0; i < stepsLeft; ++i) s.TapNode("LeftArrow");
  s.H().RunSeconds(0.6f);
  s.TapCell(number);
}

// Whether a rectangle lies in the window (a few pixels of slack for the gap after a last cell).
bool InWindow(const platform::Rect& r, const platform::Rect& window) {
  return r.x >= window.x - 1.0f && r.XMax() <= window.XMax() + 8.0f;
}

class DividendInView : public ::testing::TestWithParam<DividendCase> {};

TEST_P(DividendInView, TheNumberAndEveryGroupAreInViewOnBothLines) {
  const DividendCase c = GetParam();
  Screen s(c.division ? "Division" : "Rythmical", Options(c.division));
  for (int divisor = 1; divisor <= std::min(10, c.number); ++divisor) {
    SCOPED_TRACE("divisor " + std::to_string(divisor));
    if (divisor > 1) {
      // A new exercise, as the refresh button opens it.
      s.TapNode("RefreshButton");
      s.H().RunSeconds(1.5f);
    }
    Choose(s, c.division, c.number);
    ASSERT_EQ(s.Text("Lhs"), std::to_string(c.number));
    const platform::Rect window = s.NumberLine()._viewPort->WorldRect();
    ASSERT_NE(s.Cell(c.number), nullptr);
    EXPECT_TRUE(InWindow(s.Cell(c.number)->GetNode().WorldRect(), window)) << "the number chosen is out of view";
    auto& controls = *s.H().FindComponent<game::RemainderControls>();
    const int length = c.division ? c.number + 1 : c.number;
    for (int group = 1; !controls.IsComplete(); ++group) {
      SCOPED_TRACE("group " + std::to_string(group));
      ASSERT_LE(group, c.number);
      s.Drop(s.Tile(divisor));
      ASSERT_EQ(controls.PlacedButtonCount(), group);
      // The tile line shows what the number line shows: a laid tile lies under its cells.
      EXPECT_NEAR(s.TileLine()._numberArea->WorldPosition().x, s.NumberLine()._numberArea->WorldPosition().x, 1.0f);
      const game::DragButton& laid = *s.TileLine().ButtonCache().back();
      EXPECT_TRUE(InWindow(laid.GetNode().WorldRect(), s.TileLine()._viewPort->WorldRect()))
          << "group " << group << " " << s.Covered(laid, length) << " is laid out of view";
    }
    EXPECT_EQ(s.Text("Result"), std::to_string(c.number / divisor));
    EXPECT_EQ(s.Text("Reminder"), std::to_string(c.number % divisor));
  }
}

std::vector<DividendCase> AllNumbers() {
  std::vector<DividendCase> cases;
  for (bool division : {true, false})
    for (int n = 1; n <= 100; ++n) cases.push_back({division, n});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Numbers, DividendInView, ::testing::ValuesIn(AllNumbers()),
                         [](const ::testing::TestParamInfo<DividendCase>& info) {
                           return std::string(info.param.division ? "Division_" : "Remainder_") +
                                  std::to_string(info.param.number);
                         });

}  // namespace
