// The screen "Subtraction" played as a child plays it.
#include "exercises/additive/subtraction_controls.h"
#include "tests/behaviour/additive/additive_support.h"

namespace additive_test {
namespace {

// The plates laid on the tile line so far, in the order they were laid.
std::vector<DragButton*> Plates(Screen& s) {
  std::vector<DragButton*> plates;
  for (const auto& tile : s.Line("TileLine").ButtonCache())
    if (tile && tile->GetNode().Name() != "" && !tile->MainText()) plates.push_back(tile.Get());
  return plates;
}

int FullIcons(const DragButton& tile) {
  int n = 0;
  for (const auto& icon : tile._icons)
    if (icon && icon->GetColor().a > 0.99f) ++n;
  return n;
}

void ChooseMinuend(Screen& s, int n) {
  s.H().Tap(s.NumberLine().At(n)->GetNode());
  s.Settle();
}

struct Difference {
  int n;
  int m;
};

class SubtractionPlay : public ::testing::TestWithParam<Difference> {};

TEST_P(SubtractionPlay, TheTileTakesTheLastCellsOfThePlateAndTheDifferenceStaysBright) {
  const Difference d = GetParam();
  Screen s("Subtraction");
  s.WaitForSlideIn();
  EXPECT_EQ(s.NumberLine().NumberCount(), 21);
  const int slides = s.Plays(ZorvikAudio::SlideNumberLine);

  ChooseMinuend(s, d.n);
  EXPECT_EQ(s.Plays(ZorvikAudio::SlideNumberLine), slides + 1);
  EXPECT_EQ(s.TextOf("Lhs"), std::to_string(d.n));
  ASSERT_EQ(Plates(s).size(), 1u);
  DragButton& plate = *Plates(s)[0];
  EXPECT_EQ(s.Covers(plate), std::make_pair(1, d.n));
  EXPECT_EQ(plate.Label(), std::to_string(d.n));
  EXPECT_EQ(static_cast<int>(plate._icons.size()), d.n);
  EXPECT_EQ(plate.Count(), 0);
  EXPECT_EQ(plate.CountRight(), 0);
  // The tiles 1 to n stay usable, the later ones fade.
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(s.Tile(k).Hidden(), k > d.n) << "tile " << k;

  DragButton& tile = s.Tile(d.m);
  const size_t logStart = s.H().LogLines().size();
  s.DropOnField(tile);
  s.Settle();
  // The plate carries no number text of its own: its number goes to the log as "0".
  const auto& lines = s.H().LogLines();
  bool plateNumberLogged = false;
  for (size_t i = logStart; i < lines.size(); ++i) plateNumberLogged = plateNumberLogged || lines[i].text == "0";
  EXPECT_TRUE(plateNumberLogged);
  EXPECT_EQ(s.TextOf("Lhs"), std::to_string(d.n));
  EXPECT_EQ(s.TextOf("Rhs"), std::to_string(d.m));
  EXPECT_EQ(s.TextOf("Result"), std::to_string(d.n - d.m));
  EXPECT_EQ(s.Covers(tile), std::make_pair(d.n - d.m + 1, d.n));
  EXPECT_EQ(FullIcons(plate), d.n - d.m);
  EXPECT_EQ(FullIcons(tile), 0);
  EXPECT_EQ(plate.Label(), std::to_string(d.n - d.m));
  EXPECT_EQ(s.FullCells(), std::vector<int>{d.n - d.m});
  EXPECT_TRUE(s.RefreshShown());
  EXPECT_EQ(s.Plays(ZorvikAudio::AfterProcess), 0);
  // The label sits in the middle of the first n − m cells (at the plate's left end for 0).
  const platform::Rect plateRect = plate.GetNode().WorldRect();
  const float expectedX = plateRect.x + plateRect.width * (static_cast<float>(d.n - d.m) / d.n) * 0.5f;
  EXPECT_NEAR(plate._labelRect->WorldPosition().x, expectedX, 2.0f);
  // The subtrahend's slot looks empty; the tile stays where it was laid.
  EXPECT_EQ(s.Stack().Slot(d.m - 1), nullptr);
  EXPECT_TRUE(s.DraggableNumbers().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SubtractionPlay,
                         ::testing::Values(Difference{7, 3}, Difference{5, 5}, Difference{20, 10}, Difference{1, 1}),
                         [](const auto& info) {
                           return std::to_string(info.param.n) + "_minus_" + std::to_string(info.param.m);
                         });

// The middle of an icon's picture, in screen pixels.
float IconX(const platform::Image& icon) { return icon.GetNode().WorldRect().Center().x; }
float CellX(Screen& s, int cell) { return s.NumberLine().At(cell)->GetNode().WorldRect().Center().x; }

// The plate counts its cells: one icon under each, the taken ones faded right under the tile's
// own faded icons, so that the child sees one icon a cell, never two half over each other.
TEST_P(SubtractionPlay, ThePlateShowsOneIconUnderEachCellAndTheTakenOnesUnderTheTilesOwn) {
  const Difference d = GetParam();
  Screen s("Subtraction");
  s.WaitForSlideIn();
  ChooseMinuend(s, d.n);
  DragButton& plate = *Plates(s)[0];
  ASSERT_EQ(static_cast<int>(plate._icons.size()), d.n);
  for (int k = 0; k < d.n; ++k) EXPECT_NEAR(IconX(*plate._icons[k]), CellX(s, k + 1), 2.0f) << "icon " << k;
  DragButton& tile = s.Tile(d.m);
  s.DropOnField(tile);
  s.Settle();
  ASSERT_EQ(static_cast<int>(tile._icons.size()), d.m);
  for (int k = 0; k < d.n; ++k) {
    const platform::Image& icon = *plate._icons[k];
    EXPECT_NEAR(IconX(icon), CellX(s, k + 1), 2.0f) << "icon " << k;
    const bool taken = k >= d.n - d.m;
    EXPECT_EQ(icon.GetColor().a < 0.5f, taken) << "icon " << k;
    if (taken) {
      const platform::Image& over = *tile._icons[k - (d.n - d.m)];
      EXPECT_NEAR(IconX(over), IconX(icon), 1.0f) << "the tile's icon stands beside the plate's";
      EXPECT_LT(over.GetColor().a, 0.5f);
    }
  }
}

struct HintCase {
  const char* culture;
  const char* tap;
  const char* drag;
  const char* goOn;
  const char* done;
};
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.culture; }
class SubtractionHint : public ::testing::TestWithParam<HintCase> {};

// The line under the number line says what to do now: tap, then drag, then, once subtracted, tap
// the difference to go on; after a tutorial (whose last cell has no tap left) only "well done".
TEST_P(SubtractionHint, FollowsTheSteps) {
  const HintCase c = GetParam();
  Screen s("Subtraction", AllTutorialsSeen(), c.culture);
  s.WaitForSlideIn();
  EXPECT_EQ(s.TextOf("TapHint"), c.tap);
  ChooseMinuend(s, 9);
  EXPECT_EQ(s.TextOf("TapHint"), c.drag);
  s.DropOnField(s.Tile(4));
  s.Settle();
  EXPECT_EQ(s.TextOf("TapHint"), c.goOn);
  ChooseMinuend(s, 5);
  EXPECT_EQ(s.TextOf("TapHint"), c.drag);
  s.DropOnField(s.Tile(5));
  s.Settle();
  // Nothing is left to take from.
  EXPECT_EQ(s.TextOf("TapHint"), c.done);

}

// A tutorial leaves the difference's cell without its tap: the last word is only "well done".
TEST_P(SubtractionHint, AfterATutorialTheLastWordIsWellDone) {
  const HintCase c = GetParam();
  Screen s("Subtraction", {}, c.culture);
  s.WaitForSlideIn();
  s.H().RunFrames(2);
  game::Number* pointed = nullptr;
  for (int i = 1; i < s.NumberLine().NumberCount() && !pointed; ++i)
    if (s.Hand() && (s.NumberLine().At(i)->GetNode().WorldRect().Center() - s.Hand()->GetNode().WorldPosition()).Length() < 1.0f)
      pointed = s.NumberLine().At(i);
  ASSERT_NE(pointed, nullptr);
  s.H().Tap(pointed->GetNode());
  s.Settle();
  EXPECT_EQ(s.TextOf("TapHint"), c.drag);
  auto* controls = s.H().FindComponent<game::SubtractionControls>();
  ASSERT_NE(controls->TutorialTile(), nullptr);
  s.DropOnField(*controls->TutorialTile());
  s.Settle();
  EXPECT_EQ(s.TextOf("TapHint"), c.done);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SubtractionHint,
    ::testing::Values(HintCase{"en-US", "First tap a number on the line", "Now drag the number to take away",
                               "Well done! Tap the bright number to go on", "Well done!"},
                      HintCase{"tr-TR", "Önce çizgide bir sayıya dokun", "Şimdi çıkarılacak sayıyı sürükle",
                               "Aferin! Devam etmek için parlayan sayıya dokun", "Aferin!"}),
    [](const auto& info) { return std::string(info.param.culture[0] == 'e' ? "English" : "Turkish"); });

TEST(Subtraction, ChoosingTwentyKeepsEveryTileUsable) {
  Screen s("Subtraction");
  s.WaitForSlideIn();
  ChooseMinuend(s, 20);
  for (int k = 1; k <= 10; ++k) EXPECT_FALSE(s.Tile(k).Hidden()) << k;
  EXPECT_EQ(s.DraggableNumbers(), Screen::Range(1, 10));
}

TEST(Subtraction, ChoosingZeroFadesEveryTileAndAFadedTileDoesNotMove) {
  Screen s("Subtraction");
  s.WaitForSlideIn();
  ChooseMinuend(s, 0);
  ASSERT_EQ(Plates(s).size(), 1u);
  EXPECT_TRUE(Plates(s)[0]->_icons.empty());
  EXPECT_NEAR(Plates(s)[0]->GetNode().RectSize().x, 0.0f, 0.01f);
  for (int k = 1; k <= 10; ++k) EXPECT_TRUE(s.Tile(k).Hidden()) << k;
  DragButton& tile = s.Tile(4);
  const Vec2 home = tile.GetNode().WorldPosition();
  s.DropOnField(tile);
  s.Settle();
  EXPECT_EQ(tile.GetNode().WorldPosition(), home);
  EXPECT_EQ(s.TextOf("Rhs"), "");
  // Another cell chooses again.
  ChooseMinuend(s, 6);
  EXPECT_EQ(s.TextOf("Lhs"), "6");
  s.DropOnField(s.Tile(2));
  s.Settle();
  EXPECT_EQ(s.TextOf("Result"), "4");
}

TEST(Subtraction, ChoosingAgainBeforeSubtractingReplacesThePlate) {
  Screen s("Subtraction");
  s.WaitForSlideIn();
  ChooseMinuend(s, 3);
  ChooseMinuend(s, 8);
  ASSERT_EQ(Plates(s).size(), 1u);
  EXPECT_EQ(s.Covers(*Plates(s)[0]), std::make_pair(1, 8));
  EXPECT_EQ(s.TextOf("Lhs"), "8");
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(s.Tile(k).Hidden(), k > 8) << k;
  DragButton& tile = s.Tile(6);
  s.DropOnField(tile);
  s.Settle();
  EXPECT_EQ(s.TextOf("Result"), "2");
  EXPECT_EQ(s.Covers(tile), std::make_pair(3, 8));
}

TEST(Subtraction, ATileDroppedBeforeANumberIsChosenFliesBackAndStillCountsLater) {
  Screen s("Subtraction");
  s.WaitForSlideIn();
  DragButton& tile = s.Tile(3);
  const Vec2 home = tile.GetNode().WorldPosition();
  s.DropOnField(tile);
  s.Settle();
  EXPECT_EQ(tile.GetNode().WorldPosition(), home);
  EXPECT_EQ(s.TextOf("Rhs"), "");
  ChooseMinuend(s, 9);
  s.DropOnField(tile);
  s.Settle();
  EXPECT_EQ(s.TextOf("Result"), "6");
  EXPECT_EQ(s.Covers(tile), std::make_pair(7, 9));
}

TEST(Subtraction, PressingTheDifferenceGoesOnFromItAndLaidTilesStayPut) {
  Screen s("Subtraction");
  s.WaitForSlideIn();
  ChooseMinuend(s, 9);
  DragButton& first = s.Tile(4);
  s.DropOnField(first);
  s.Settle();
  ASSERT_EQ(s.TextOf("Result"), "5");
  EXPECT_EQ(s.PressableCells(), std::vector<int>{5});

  ChooseMinuend(s, 5);
  EXPECT_EQ(s.TextOf("Lhs"), "5");
  // Both plates lie on the line: the earlier one was subtracted from.
  EXPECT_EQ(Plates(s).size(), 2u);
  // The thaw reaches every filled slot, the faded ones too (they can be picked up but not moved);
  // the slot of the laid 4 stays empty.
  EXPECT_EQ(s.DraggableNumbers(), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10}));
  // The laid subtrahend cannot be carried off the line.
  const Vec2 laid = first.GetNode().WorldPosition();
  s.DropBeside(first);
  s.Settle();
  EXPECT_EQ(first.GetNode().WorldPosition(), laid);

  s.DropOnField(s.Tile(2));
  s.Settle();
  EXPECT_EQ(s.TextOf("Lhs"), "5");
  EXPECT_EQ(s.TextOf("Rhs"), "2");
  EXPECT_EQ(s.TextOf("Result"), "3");
  EXPECT_EQ(s.FullCells(), std::vector<int>{3});
}

TEST(Subtraction, TheZeroTileNeverBecomesDraggable) {
  Screen s("Subtraction");
  s.WaitForSlideIn();
  DragButton& zero = *s.Node("ZeroTile").GetComponent<DragButton>();
  EXPECT_FALSE(zero.Draggable());
  ChooseMinuend(s, 10);
  EXPECT_FALSE(zero.Draggable());
  s.DropOnField(s.Tile(1));
  s.Settle();
  EXPECT_FALSE(zero.Draggable());
}

}  // namespace
}  // namespace additive_test
