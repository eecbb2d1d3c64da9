// The screen "Rythmical" with each of its three counting exercises.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "exercises/groups/rhytmical_controls_v2.h"
#include "exercises/groups/rythmical_controls.h"
#include "exercises/groups/rythmical_controls_v2.h"
#include "groups_harness.h"

namespace {

using groups_test::Range;
using groups_test::Screen;
using groups_test::Span;

GameHarness::Options Rhythm(const char* rhythm) {
  GameHarness::Options options;
  options.rhythm = rhythm;
  return options;
}

// --- which exercise the screen carries ---

struct VariantCase {
  const char* rhythm;
  // Skip counting opens with the whole line, 0 to 100, hence 101 cells. The other two open with a
  // row of ten decades, 10 to 100, and lay out the numbers after one is tapped.
  int cellsAtStart;
  bool remainderDisplay;
};
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.rhythm; }
class RythmicalVariant : public ::testing::TestWithParam<VariantCase> {};

TEST_P(RythmicalVariant, TheRhythmOptionChoosesTheCountingExercise) {
  const VariantCase c = GetParam();
  Screen s("Rythmical", Rhythm(c.rhythm));
  const std::string rhythm = c.rhythm;
  // Each of the three controllers is compared with its own rhythm, so a second controller on the
  // screen fails the test just as a missing one does.
  EXPECT_EQ(s.H().FindComponent<game::RythmicalControls>() != nullptr, rhythm == "skip");
  EXPECT_EQ(s.H().FindComponent<game::RythmicalControlsv2>() != nullptr, rhythm == "range");
  EXPECT_EQ(s.H().FindComponent<game::RhytmicalControlsv2>() != nullptr, rhythm == "remainder");
  EXPECT_EQ(s.NumberLine().NumberCount(), c.cellsAtStart);
  EXPECT_EQ(s.H().Find("RemainderDisplay") != nullptr, c.remainderDisplay);
}

INSTANTIATE_TEST_SUITE_P(Rhythms, RythmicalVariant,
                         ::testing::Values(VariantCase{"skip", 101, false}, VariantCase{"range", 10, false},
                                           VariantCase{"remainder", 10, true}),
                         [](const ::testing::TestParamInfo<VariantCase>& info) { return std::string(info.param.rhythm); });

// --- skip counting from 0 ---

TEST(SkipCounting, ThreeFourTimesJumpsThreeCellsEachTime) {
  Screen s("Rythmical", Rhythm("skip"));
  for (int k = 1; k <= 4; ++k) {
    // The tile is looked up again for each jump instead of keeping a reference to one that has
    // already been laid.
    s.Drop(s.Tile(3));
    EXPECT_EQ(s.FullCells(), std::vector<int>{3 * k}) << "after jump " << k;
  }
  // Jump k starts one cell after the count reached, at 3(k - 1) + 1, so the runs join without gap
  // or overlap. Each carries a badge with its number, 1 to 4.
  EXPECT_EQ(s.LaidRuns(101), (std::vector<Span>{{1, 3}, {4, 3}, {7, 3}, {10, 3}}));
  EXPECT_EQ(s.LaidBadges(true), Range(1, 4));
  // The first drop fixes the size of the jumps: from then on 3 is the one tile that can be
  // dragged.
  EXPECT_EQ(s.DraggableStackTiles(), std::vector<int>{3});
  EXPECT_TRUE(s.Active("RefreshButton"));
}

TEST(SkipCounting, SevensStopAtNinetyEight) {
  Screen s("Rythmical", Rhythm("skip"));
  // 14 x 7 = 98. A fifteenth jump would need cell 105, past the end at 100, so no tile stays
  // draggable. The view is 30 cells wide by then and ends at the count: 69 to 98.
  s.DropRepeatedly(7, 14);
  EXPECT_EQ(s.FullCells(), std::vector<int>{98});
  EXPECT_TRUE(s.DraggableStackTiles().empty());
  EXPECT_EQ(s.CellsInView(), Range(69, 98));
}

TEST(SkipCounting, FivesWidenTheViewBeforeTheyScroll) {
  Screen s("Rythmical", Rhythm("skip"));
  struct Step {
    int count;
    int visible;
    int firstInView;
  };
  // The view widens when the count leaves it: 10 is not in 0 to 9, so 20 cells show, and 20 is not
  // in 0 to 19, so 30 show. Thirty is the widest, so count 30 scrolls by one cell to 1 to 30, and
  // count 35 by five more.
  const Step steps[] = {{5, 10, 0}, {10, 20, 0}, {15, 20, 0}, {20, 30, 0}, {25, 30, 0}, {30, 30, 1}, {35, 30, 6}};
  for (const Step& step : steps) {
    SCOPED_TRACE("count " + std::to_string(step.count));
    s.Drop(s.Tile(5));
    EXPECT_EQ(s.NumberLine().VisibleNumberCount(), step.visible);
    EXPECT_EQ(s.CellsInView(), Range(step.firstInView, step.firstInView + step.visible - 1));
    EXPECT_EQ(s.FullCells(), std::vector<int>{step.count});
  }
}

TEST(SkipCounting, RefreshStartsAnEmptyLine) {
  Screen s("Rythmical", Rhythm("skip"));
  s.Drop(s.Tile(2));
  s.TapNode("RefreshButton");
  // The screen is opened again under the same name; the wait lets that finish before its new nodes
  // are read.
  s.H().RunSeconds(1.5f);
  EXPECT_EQ(s.H().CurrentScreen(), "Rythmical");
  EXPECT_TRUE(s.TileLine().ButtonCache().empty());
  // All ten tiles can be dragged again, although the drop before the refresh had settled on 2.
  EXPECT_EQ(s.DraggableStackTiles(), Range(1, 10));
}

TEST(SkipCounting, TheArrowKeysStepTheLine) {
  Screen s("Rythmical", Rhythm("skip"));
  // The second press comes before the first slide has ended, and both must count: the view moves
  // from 0 to 9 on to 2 to 11.
  s.H().KeyDown(platform::Key::Right);
  s.H().KeyDown(platform::Key::Right);
  s.H().RunSeconds(0.6f);
  EXPECT_EQ(s.CellsInView(), Range(2, 11));
  s.H().KeyDown(platform::Key::Left);
  s.H().RunSeconds(0.6f);
  EXPECT_EQ(s.CellsInView(), Range(1, 10));
  // One cue for each of the three key presses, including the one that overlapped a running slide.
  EXPECT_EQ(s.CuesOf("SlideNumberLine"), 3);
}

// --- counting forward or back from a chosen start ---

class CountingFromStart {
 public:
  explicit CountingFromStart(int start, GameHarness::Options options = Rhythm("range"))
      : s("Rythmical", options) {
    // A decade shows the ten numbers before it, so 23 is found under 30 and 30 itself under 40.
    // For 100 the formula would give 110, which is not among the decades, so 100 is tapped
    // instead.
    s.TapCell(start == 100 ? 100 : (start / 10 + 1) * 10);
    s.TapCell(start);
  }
  // Drops a tile of n to the right (or left) of the cell of the count reached.
  void Jump(int n, bool forward) {
    game::Number* countCell = s.Cell(Count());
    // A fatal assertion returns from Jump alone. The calling test goes on, and its own checks of
    // the count then fail.
    ASSERT_NE(countCell, nullptr);
    // The side of the count's cell on which the tile is dropped decides the direction, so the
    // point is measured from that cell and not from the starting number.
    float x = countCell->GetNode().WorldPosition().x + (forward ? 260.0f : -260.0f);
    // Kept over the field, which reaches nearly to the screen's edges.
    const platform::Rect field = s.Find("Field")->WorldRect();
    // Near an edge the offset of 260 would leave the field. The limit must still lie on the wanted
    // side of the count's cell, or the jump would go the other way.
    if (x < field.x + 10.0f) x = field.x + 10.0f;
    if (x > field.XMax() - 10.0f) x = field.XMax() - 10.0f;
    // The tile slides into place, then the line follows the jump.
    s.DropAt(s.Tile(n), {x, s.FieldCenter().y}, 1.2f);
  }
  // Read from the controller on each call, so that successive jumps aim from the count the last
  // one reached.
  int Count() { return s.Controls<game::RythmicalControlsv2>().CurrentCount(); }
  Screen s;
};

TEST(CountingFromStart, TheDecadeShowsTheTenCellsBeforeIt) {
  Screen s("Rythmical", Rhythm("range"));
  s.TapCell(30);
  EXPECT_EQ(s.CellsInView(), Range(20, 29));
  // No tile can be dragged until a starting number is chosen; after that all ten can.
  EXPECT_TRUE(s.DraggableStackTiles().empty());
  s.TapCell(23);
  EXPECT_EQ(s.FullCells(), std::vector<int>{23});
  EXPECT_EQ(s.DraggableStackTiles(), Range(1, 10));
  EXPECT_EQ(s.CountOf("23"), 1);
}

// The length of forward sets how many jumps are made. Counts is indexed alongside it without a
// check, so it needs at least as many entries.
struct JumpCase {
  const char* name;
  int start;
  int tile;
  std::vector<bool> forward;    // the direction of each jump
  std::vector<int> counts;      // the count after each jump
  std::vector<Span> runs;       // the cells each jump covers
  bool over;                    // counting is over after the last jump
};
void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }
class CountingJumps : public ::testing::TestWithParam<JumpCase> {};

TEST_P(CountingJumps, EachJumpStartsAtTheCountReached) {
  const JumpCase c = GetParam();
  CountingFromStart game(c.start);
  Screen& s = game.s;
  for (size_t i = 0; i < c.forward.size(); ++i) {
    SCOPED_TRACE("jump " + std::to_string(i + 1));
    // Taken before the jump, because the expected scroll is relative to it. The guard keeps
    // front() from being called on an empty view.
    const int firstBefore = s.CellsInView().empty() ? -1 : s.CellsInView().front();
    game.Jump(c.tile, c.forward[i]);
    EXPECT_EQ(game.Count(), c.counts[i]);
    EXPECT_EQ(s.FullCells(), std::vector<int>{c.counts[i]});
    // The line follows the jump by its length (within the line's ends).
    const int firstAfter = s.CellsInView().front();
    // Ten cells are in view, so 91 is the last possible first cell (91 to 100) and 0 the lowest.
    // From 95 a jump of 5 would move a view starting at 90 to 95, but it stops at 91.
    if (c.forward[i])
      EXPECT_EQ(firstAfter, std::min(firstBefore + c.tile, 91));
    else
      EXPECT_EQ(firstAfter, std::max(firstBefore - c.tile, 0));
  }
  // Runs are listed in the order they were laid, not by position: counting back from 23 gives
  // first cells 20, 16, 12, 8 and 4.
  EXPECT_EQ(s.LaidRuns(101), c.runs);
  EXPECT_EQ(s.Active("RefreshButton"), c.over);
  EXPECT_EQ(s.DraggableStackTiles().empty(), c.over);
}

// In the second case counting is over at 3, because another 4 back would pass 0, even though 4
// forward would still fit. In the third, 95 + 5 covers cells 96 to 100 and ends exactly on the
// last one.
INSTANTIATE_TEST_SUITE_P(
    Starts, CountingJumps,
    ::testing::Values(
        JumpCase{"forward from 23", 23, 4, {true, true, true, true}, {27, 31, 35, 39},
                 {{24, 4}, {28, 4}, {32, 4}, {36, 4}}, false},
        // A jump back covers the cells it leaves behind, after the count it reaches.
        JumpCase{"back from 23 to 3", 23, 4, {false, false, false, false, false}, {19, 15, 11, 7, 3},
                 {{20, 4}, {16, 4}, {12, 4}, {8, 4}, {4, 4}}, true},
        JumpCase{"95 and 5 reach 100", 95, 5, {true}, {100}, {{96, 5}}, true},
        // Going back the way it came lays the bar right over the last one: no bar stands one cell off.
        JumpCase{"one forward then one back", 23, 4, {true, false}, {27, 23}, {{24, 4}, {24, 4}}, false},
        JumpCase{"back six then forward six", 30, 6, {false, true}, {24, 30}, {{25, 6}, {25, 6}}, false}),
    [](const ::testing::TestParamInfo<JumpCase>& info) {
      // GoogleTest accepts letters, digits and underscores in these names, so "back from 23 to 3"
      // becomes "back_from_23_to_3". The cast is needed because isalnum is undefined for negative
      // char values.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(CountingFromStart, TappingTheCountCellCountsOnFromIt) {
  CountingFromStart game(23);
  game.Jump(4, true);
  ASSERT_EQ(game.Count(), 27);
  // Tapping the cell of the count makes it the new starting number without changing the count: the
  // next jump of 4 goes from 27 to 31 and covers 28 to 31.
  game.s.TapCell(27);
  EXPECT_EQ(game.s.Controls<game::RythmicalControlsv2>().StartingNumber()->Value(), 27);
  game.Jump(4, true);
  EXPECT_EQ(game.Count(), 31);
  EXPECT_EQ(game.s.LaidRuns(101).back(), (Span{28, 4}));
}

TEST(CountingFromStart, ATileDroppedRightAboveTheCountCountsForward) {
  CountingFromStart game(43);
  Screen& s = game.s;
  const float startX = s.Controls<game::RythmicalControlsv2>().StartingNumber()->GetNode().WorldPosition().x;
  // Dropped exactly at the cell's x, the tile is on neither side; the tie goes forward, 43 to 46.
  s.DropAt(s.Tile(3), {startX, s.FieldCenter().y}, 1.2f);
  ASSERT_EQ(game.Count(), 46);
  // From then on the direction is read from the count's cell, which the line keeps in view.
  s.DropAt(s.Tile(3), {s.Cell(46)->GetNode().WorldPosition().x, s.FieldCenter().y}, 1.2f);
  ASSERT_EQ(game.Count(), 49);
  // 40 to the left is enough to turn the jump back: 49 to 46, covering cells 47 to 49.
  s.DropAt(s.Tile(3), {s.Cell(49)->GetNode().WorldPosition().x - 40.0f, s.FieldCenter().y}, 1.2f);
  EXPECT_EQ(game.Count(), 46);
  EXPECT_EQ(s.LaidRuns(101).back(), (Span{47, 3}));
}

// Which way a jump will go is shown while the tile is still held: the cell it would land on pulses
// and the guide under the count's cell reads the way, and both follow the tile across the count.
TEST(CountingFromStart, TheWayOfAJumpShowsBeforeTheTileIsDropped) {
  CountingFromStart game(43);
  Screen& s = game.s;
  auto& controls = s.Controls<game::RythmicalControlsv2>();
  game::DragButton& tile = s.Tile(4);
  // Read once before the drag. The later positions and the guide's check rely on the line standing
  // still while the tile is held, which it can because 43 is already in view.
  const float countX = s.Cell(43)->GetNode().WorldRect().Center().x;
  const float fieldY = s.FieldCenter().y;
  EXPECT_FALSE(s.Active("JumpGuide"));
  s.H().PointerDown(GameHarness::CenterOf(tile.GetNode()));
  s.H().RunFrames(1);
  // The pointer is held at one point over several frames, so that the preview and the guide can
  // follow the tile before they are read.
  auto holdAt = [&](float x) {
    for (int i = 0; i < 6; ++i) {
      s.H().PointerMove({x, fieldY});
      s.H().RunFrames(1);
    }
  };
  auto alpha = [&](const char* name) { return s.Find(name)->GetComponent<platform::Text>()->GetColor().a; };
  // Held away from the field, the tile would only fly back: nothing is shown.
  for (int i = 0; i < 6; ++i) {
    // This point is to the right of the count, where a forward jump would show, but below the
    // field. The height alone must keep the preview at -1, which stands for no cell.
    s.H().PointerMove({countX + 150.0f, 1000.0f});
    s.H().RunFrames(1);
  }
  EXPECT_EQ(controls.PreviewCell(), -1);
  EXPECT_FALSE(s.Active("JumpGuide"));
  holdAt(countX + 150.0f);
  EXPECT_FALSE(s.Find("Field")->FindDescendant("Hint")->ActiveSelf()) << "the field's words make room";
  // 43 + 4 = 47 on the right; further down, 43 - 4 = 39 on the left.
  EXPECT_EQ(controls.PreviewCell(), 47);
  EXPECT_TRUE(s.Cell(47)->Highlight());
  EXPECT_TRUE(s.Active("JumpGuide"));
  EXPECT_NEAR(s.Find("JumpGuide")->WorldRect().Center().x, countX, 1.0f);
  // Both labels carry the tile's number whichever way it is held. The direction is told by their
  // opacity: the chosen way is nearly opaque, the other less than half.
  EXPECT_EQ(s.Text("ForwardJump"), "4 \u2192");
  EXPECT_EQ(s.Text("BackJump"), "\u2190 4");
  EXPECT_GT(alpha("ForwardJump"), 0.99f);
  EXPECT_LT(alpha("BackJump"), 0.5f);
  holdAt(countX - 150.0f);
  EXPECT_EQ(controls.PreviewCell(), 39);
  EXPECT_TRUE(s.Cell(39)->Highlight());
  // Crossing the count must also clear the old target, or two cells would pulse at once.
  EXPECT_FALSE(s.Cell(47)->Highlight());
  EXPECT_GT(alpha("BackJump"), 0.99f);
  EXPECT_LT(alpha("ForwardJump"), 0.5f);
  // Let go there: the jump goes the way it showed, and the preview is gone.
  s.H().PointerUp({countX - 150.0f, fieldY});
  s.H().RunSeconds(1.2f);
  EXPECT_EQ(game.Count(), 39);
  EXPECT_EQ(controls.PreviewCell(), -1);
  EXPECT_FALSE(s.Cell(39)->Highlight());
  EXPECT_FALSE(s.Active("JumpGuide"));
}

// A count the child has scrolled out of view comes back into view as a drag begins, so that its
// two sides can be told apart.
TEST(CountingFromStart, TheCountComesBackIntoViewWhenADragBegins) {
  CountingFromStart game(23);
  Screen& s = game.s;
  // Decade 30 left 20 to 29 in view; fifteen steps of one cell move that to 35 to 44, well past
  // 23.
  for (int i = 0; i < 15; ++i) s.TapNode("RightArrow");
  s.H().RunSeconds(0.6f);
  const std::vector<int> away = s.CellsInView();
  // If 23 were still in view here, the check after the drag would prove nothing.
  ASSERT_EQ(std::find(away.begin(), away.end(), 23), away.end());
  s.H().PointerDown(GameHarness::CenterOf(s.Tile(3).GetNode()));
  s.H().RunFrames(1);
  s.H().PointerMove(s.FieldCenter());
  s.H().RunSeconds(0.6f);
  const std::vector<int> seen = s.CellsInView();
  EXPECT_NE(std::find(seen.begin(), seen.end(), 23), seen.end());
  s.H().PointerUp(s.FieldCenter());
  s.H().RunSeconds(0.2f);
}

struct CountingHintCase {
  const char* culture;
  std::vector<std::string> steps;  // decade, start, drag, done
};
void PrintTo(const CountingHintCase& c, std::ostream* os) { *os << c.culture; }
class CountingHint : public ::testing::TestWithParam<CountingHintCase> {};

TEST_P(CountingHint, SaysWhatToDoAtEachStep) {
  const CountingHintCase c = GetParam();
  GameHarness::Options options = Rhythm("range");
  options.culture = c.culture;
  Screen s("Rythmical", options);
  EXPECT_EQ(s.Text("StepHint"), c.steps[0]);
  // 95 and one tile of 5 reach 100, where counting ends, so a single drop leads from the drag hint
  // to the closing one.
  s.TapCell(100);
  EXPECT_EQ(s.Text("StepHint"), c.steps[1]);
  s.TapCell(95);
  EXPECT_EQ(s.Text("StepHint"), c.steps[2]);
  s.DropAt(s.Tile(5), {s.Cell(95)->GetNode().WorldPosition().x + 200.0f, s.FieldCenter().y}, 1.2f);
  EXPECT_EQ(s.Text("StepHint"), c.steps[3]);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, CountingHint,
    ::testing::Values(CountingHintCase{"en-US",
                                       {"First tap a ten", "Now tap the number to start from",
                                        "Drag a number: drop it right to count on, left to count back", "Well done!"}},
                      CountingHintCase{"tr-TR",
                                       {"Önce bir onluğa dokun", "Şimdi başlayacağın sayıya dokun",
                                        "Bir sayı sürükle: sağa bırak, ileri say; sola bırak, geri say", "Aferin!"}}),
    [](const ::testing::TestParamInfo<CountingHintCase>& info) {
      // The culture codes contain a hyphen, which a test name may not. The first letter tells just
      // these two apart; a third culture would be named Turkish too and clash with it.
      return std::string(info.param.culture[0] == 'e' ? "English" : "Turkish");
    });

struct OffLineCase {
  int start;
  int tile;
  bool forward;
  // The count after the same tile is dropped on the other side of the start, where the jump fits
  // on the line.
  int otherWayCount;
};
void PrintTo(const OffLineCase& c, std::ostream* os) {
  *os << "start " << c.start << (c.forward ? " + " : " - ") << c.tile;
}
class CountingOffTheLine : public ::testing::TestWithParam<OffLineCase> {};

TEST_P(CountingOffTheLine, AJumpOffTheLineFliesBackAndTheOtherWayStillWorks) {
  const OffLineCase c = GetParam();
  CountingFromStart game(c.start);
  Screen& s = game.s;
  game::DragButton& tile = s.Tile(c.tile);
  // Kept from before the drop, to show that the tile returns to this very place.
  const platform::Vec2 slot = tile.GetNode().WorldPosition();
  game.Jump(c.tile, c.forward);
  // Extra time for the flight back, on top of the wait already inside Jump.
  s.H().RunSeconds(0.6f);
  EXPECT_EQ(game.Count(), c.start);
  // A refused jump leaves no trace: nothing is laid, the count stands and the tile can be dragged
  // again.
  EXPECT_TRUE(s.TileLine().ButtonCache().empty());
  EXPECT_FALSE(s.Active("RefreshButton"));
  EXPECT_NEAR(tile.GetNode().WorldPosition().x, slot.x, 1.0f);
  EXPECT_NEAR(tile.GetNode().WorldPosition().y, slot.y, 1.0f);
  EXPECT_TRUE(tile.Draggable());
  game.Jump(c.tile, !c.forward);
  EXPECT_EQ(game.Count(), c.otherWayCount);
  EXPECT_EQ(s.FullCells(), std::vector<int>{c.otherWayCount});
}

// The refused jumps would reach -2, 103 and 103; the other way gives 3 + 5 = 8, 99 - 4 = 95 and 98
// - 5 = 93.
INSTANTIATE_TEST_SUITE_P(Starts, CountingOffTheLine,
                         ::testing::Values(OffLineCase{3, 5, false, 8}, OffLineCase{99, 4, true, 95},
                                           OffLineCase{98, 5, true, 93}));

// --- counting back with a remainder ---

TEST(CountingWithRemainder, TheDecadeShowsItsTenNumbers) {
  Screen s("Rythmical", Rhythm("remainder"));
  s.TapCell(20);
  // Unlike the count from a chosen start, a decade here shows the ten numbers after it. The line
  // now holds labels 1 to 100, and there is no cell 0.
  EXPECT_EQ(s.CellsInView(), Range(21, 30));
  EXPECT_EQ(s.NumberLine().NumberCount(), 100);
  s.TapCell(30);
  // The chosen number becomes the last cell, so that jumps back start from the end of the line.
  EXPECT_EQ(s.NumberLine().NumberCount(), 30);
  EXPECT_EQ(s.Cell(1) != nullptr, true);
  EXPECT_EQ(s.Cell(0), nullptr);
}

struct RemainderCase {
  int decade;
  int number;
  int tile;
  std::vector<Span> runs;  // by cell index: label − 1
  int jumps;
  int remainder;
};
void PrintTo(const RemainderCase& c, std::ostream* os) { *os << c.number << " by " << c.tile; }
class CountingWithRemainderJumps : public ::testing::TestWithParam<RemainderCase> {};

TEST_P(CountingWithRemainderJumps, JumpsGoBackFromTheNumberAndTheRemainderStays) {
  const RemainderCase c = GetParam();
  Screen s("Rythmical", Rhythm("remainder"));
  s.TapCell(c.decade);
  // A decade opens on the numbers above it, so a number up to the decade itself must be scrolled
  // to. For 1 under decade 10 the view starts at 11, and 10 - 1 + 1 = 10 steps bring it to 1 to
  // 10.
  if (c.number <= c.decade) {
    for (int i = 0; i < c.decade - c.number + 1; ++i) s.TapNode("LeftArrow");
    s.H().RunSeconds(0.6f);
  }
  s.TapCell(c.number);
  EXPECT_EQ(s.Text("Lhs"), std::to_string(c.number));
  // A tile larger than the number would not fit even once, so for 1 just tile 1 can be dragged.
  EXPECT_EQ(s.DraggableStackTiles(), Range(1, std::min(c.number, 10)));
  for (int k = 0; k < c.jumps; ++k) s.Drop(s.Tile(c.tile));
  EXPECT_EQ(s.LaidRuns(c.number), c.runs);
  EXPECT_EQ(s.Text("Rhs"), std::to_string(c.tile));
  EXPECT_EQ(s.Text("Result"), std::to_string(c.jumps));
  EXPECT_EQ(s.Text("Reminder"), std::to_string(c.remainder));
  // The cells no jump has covered are the remainder, and they are shown full. With remainder 0
  // there are none.
  EXPECT_EQ(s.FullCells(), c.remainder == 0 ? std::vector<int>{} : Range(1, c.remainder));
  EXPECT_TRUE(s.Active("RefreshButton"));
  EXPECT_TRUE(s.DraggableStackTiles().empty());
}

// 23 by 5 takes indexes 18 to 22 first (labels 19 to 23) and ends at index 3, leaving labels 1 to
// 3 as the remainder. 12 by 4 comes out even after three jumps, and 1 by 1 is the smallest line.
INSTANTIATE_TEST_SUITE_P(Numbers, CountingWithRemainderJumps,
                         ::testing::Values(RemainderCase{20, 23, 5, {{18, 5}, {13, 5}, {8, 5}, {3, 5}}, 4, 3},
                                           RemainderCase{10, 12, 4, {{8, 4}, {4, 4}, {0, 4}}, 3, 0},
                                           RemainderCase{10, 1, 1, {{0, 1}}, 1, 0}));

}  // namespace
