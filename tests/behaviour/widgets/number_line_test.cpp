// The number line: its geometry, the fading of cells, laying tiles over cells, and the appear
// animation of the cells.
#include "tests/behaviour/widgets/widget_support.h"

namespace widgets_test {
namespace {

// A scrolling number line whose window is `windowWidth` wide, and a tile line of the same window.
struct LineScene {
  explicit LineScene(float windowWidth = 1775.0f)
      : scene([this, windowWidth](Node& root) {
          const Vec2 size{windowWidth, templates::kLineHeight};
          line = &templates::MakeNumberLine(root, "Line", ui::Place::At({0.5f, 0.5f}, {0, 150}, size), true);
          tiles = &templates::MakeNumberLine(root, "Tiles", ui::Place::At({0.5f, 0.5f}, {0, 300}, size), false);
          tile = &MakeTile(root, 3, {-400, -300});
          other = &MakeTile(root, 5, {0, -300});
        }) {}
  // Declared before the scene: the builder writes them while the scene is being made.
  NumberLineController* line = nullptr;
  NumberLineController* tiles = nullptr;
  DragButton* tile = nullptr;
  DragButton* other = nullptr;
  Scene scene;
};

// Expected results for one scale: `cell` and `gap` are 173 and 5 times `scale`, `width` is all the
// cells plus the gaps between them, and `inView` counts the cells for a window of 1775.
struct Geometry {
  int labels;
  float scale;
  float width;
  float cell;
  float gap;
  int inView;
};


struct Series {
  const char* name;
  std::function<std::vector<std::string>()> make;
  std::vector<std::string> labels;
};

class NumberLabels : public ::testing::TestWithParam<Series> {};

TEST_P(NumberLabels, ListsCountMultiplesOrCopiesAsDecimalText) { EXPECT_EQ(GetParam().make(), GetParam().labels); }

// The second argument of GetNumberSeries is the number of labels, not an upper bound; the third
// starts the series at 0 when true and at the step itself when false. In the wrapping case 2 ×
// 2^30 = 2147483648 becomes -2147483648, and 3 × 2^30 = 3221225472 less 2^32 becomes -1073741824.
INSTANTIATE_TEST_SUITE_P(
    Lists, NumberLabels,
    ::testing::Values(
        Series{"OnesFromZero", [] { return NumberUtils::GetNumberSeries(1, 5, true); }, {"0", "1", "2", "3", "4"}},
        Series{"TensFromTen", [] { return NumberUtils::GetNumberSeries(10, 10, false); },
               {"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
        Series{"ThreesFromZero", [] { return NumberUtils::GetNumberSeries(3, 4, true); }, {"0", "3", "6", "9"}},
        Series{"NoneAsked", [] { return NumberUtils::GetNumberSeries(2, 0, false); }, {}},
        Series{"PastTheIntRangeWraps", [] { return NumberUtils::GetNumberSeries(1 << 30, 3, false); },
               {"1073741824", "-2147483648", "-1073741824"}},
        Series{"FourCopiesOfSeven", [] { return NumberUtils::GetRepeatingNumbers(7, 4); }, {"7", "7", "7", "7"}},
        Series{"NoCopies", [] { return NumberUtils::GetRepeatingNumbers(7, 0); }, {}}),
    [](const ::testing::TestParamInfo<Series>& info) { return std::string(info.param.name); });

class NumberLineGeometry : public ::testing::TestWithParam<Geometry> {};

TEST_P(NumberLineGeometry, CellsAreSizedFromTheScaleAndLaidLeftToRight) {
  const Geometry g = GetParam();
  LineScene s;
  const float width = s.line->SetNumbers(false, platform::Color::White(), g.scale, NumberUtils::GetNumberSeries(1, g.labels, true));
  s.scene.harness.RunFrames(1);
  EXPECT_FLOAT_EQ(width, g.width);
  EXPECT_FLOAT_EQ(s.line->TotalWidth(), g.width);
  EXPECT_FLOAT_EQ(s.line->_numberArea->RectSize().x, g.width);
  EXPECT_EQ(s.line->VisibleNumberCount(), g.inView);
  EXPECT_FLOAT_EQ(s.line->VisibleWidth(), 1775.0f);
  ASSERT_EQ(s.line->NumberCount(), g.labels);
  const float areaLeft = s.line->_numberArea->WorldRect().x;
  for (int i = 0; i < g.labels; ++i) {
    const Number& cell = *s.line->Numbers()[static_cast<size_t>(i)];
    EXPECT_EQ(cell.Label(), std::to_string(i));
    EXPECT_EQ(cell.Value(), i);
    const platform::Rect r = cell.GetNode().WorldRect();
    EXPECT_NEAR(r.width, g.cell, 1e-3f) << "cell " << i;
    // Measured from the area's left edge, so the scroll position has no part in it. Cell i starts
    // i steps of cell plus gap along: at scale 0.5 cell 2 starts at 2 × 89 = 178.
    EXPECT_NEAR(r.x - areaLeft, (g.cell + g.gap) * static_cast<float>(i), 1e-2f) << "cell " << i;
  }
}

// Twenty cells at scale 0.5 take 1730 + 19 × 2.5 = 1777.5, a little more than the window, yet all
// twenty count as in view. The counts agree with 10 / scale: 10 / 0.5 = 20, and 10 / 4 = 2.5 comes
// out as 2.
INSTANTIATE_TEST_SUITE_P(Scales, NumberLineGeometry,
                         ::testing::Values(Geometry{10, 1.0f, 1775.0f, 173.0f, 5.0f, 10},
                                           Geometry{20, 0.5f, 1777.5f, 86.5f, 2.5f, 20},
                                           Geometry{3, 4.0f, 3 * 692.0f + 2 * 20.0f, 692.0f, 20.0f, 2},
                                           Geometry{21, 10.0f / 21, 21 * 173.0f * (10.0f / 21) + 20 * 5.0f * (10.0f / 21), 173.0f * (10.0f / 21), 5.0f * (10.0f / 21), 21}));

TEST(NumberLine, ASecondSetNumbersReplacesTheCellsAndTheOldOnesGoAtTheEndOfTheFrame) {
  LineScene s;
  s.line->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 10, true));
  s.scene.harness.RunFrames(1);
  // Taken before the swap, to show that a replaced cell reads as gone while its node is still in
  // the tree.
  platform::Ref<Number> old = s.line->Numbers()[0];
  std::vector<Number*> before;
  s.line->_numberArea->GetComponentsInChildren<Number>(before, true);
  EXPECT_EQ(before.size(), 10u);
  s.line->SetNumbers(false, platform::Color::White(), 0.5f, NumberUtils::GetNumberSeries(10, 20, false));
  EXPECT_EQ(s.line->NumberCount(), 20);
  EXPECT_EQ(s.line->Numbers()[0]->Label(), "10");
  EXPECT_EQ(s.line->Numbers()[19]->Label(), "200");
  EXPECT_FALSE(old) << "a replaced cell reads as gone at once";
  // Ten old cells and twenty new ones: code that walks the area's children in this frame meets
  // both, whereas Numbers() already holds the new ones alone.
  EXPECT_EQ(s.line->_numberArea->ChildCount(), 30) << "the old cells leave the tree at the end of the frame";
  s.scene.harness.RunFrames(1);
  EXPECT_EQ(s.line->_numberArea->ChildCount(), 20);
}

struct Fading {
  const char* name;
  std::function<void(NumberLineController&)> apply;
  std::vector<int> shown;
};

class NumberLineFading : public ::testing::TestWithParam<Fading> {};

TEST_P(NumberLineFading, ShownCellsAreFullAndTheRestFadedAndUnpressable) {
  const Fading& f = GetParam();
  LineScene s;
  s.line->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 10, true));
  s.scene.harness.RunFrames(1);
  // Every cell is faded out first, with 0.3 s for a fade of 0.2 s, so a cell found full at the end
  // was faded in by `apply` and not merely left alone.
  s.line->HideAll();
  s.scene.harness.RunSeconds(0.3f);
  f.apply(*s.line);
  s.scene.harness.RunSeconds(0.1f);
  EXPECT_TRUE(FullCells(*s.line).empty()) << "the fades take 0.2 s";
  s.scene.harness.RunSeconds(0.15f);
  EXPECT_EQ(FullCells(*s.line), f.shown);
  std::vector<int> faded;
  for (int i = 0; i < 10; ++i)
    if (std::find(f.shown.begin(), f.shown.end(), i) == f.shown.end()) faded.push_back(i);
  EXPECT_EQ(FadedCells(*s.line), faded);
  for (int i : f.shown) EXPECT_TRUE(s.line->Numbers()[static_cast<size_t>(i)]->_button->Interactable());
}

// With an offset, the cells shown lie whole offsets on from the index: from 2 by 3 gives 2, 5 and
// 8. The index itself may lie off the line, so -1 by 2 gives 1, 3, 5, 7 and 9. An offset of 0
// shows the index alone. HideAllAfter keeps the cell it names, so 9 shows all ten and -1 shows
// none.
INSTANTIATE_TEST_SUITE_P(
    Family, NumberLineFading,
    ::testing::Values(
        Fading{"OffsetThreeFromTwo", [](NumberLineController& l) { l.HideAllExceptOffset(2, 3); }, {2, 5, 8}},
        Fading{"OffsetZeroShowsOnlyTheIndex", [](NumberLineController& l) { l.HideAllExceptOffset(4, 0); }, {4}},
        Fading{"OffsetTwoFromMinusOne", [](NumberLineController& l) { l.HideAllExceptOffset(-1, 2); }, {1, 3, 5, 7, 9}},
        Fading{"AfterMinusOneFadesAll", [](NumberLineController& l) { l.HideAllAfter(-1); }, {}},
        Fading{"AfterTheLastShowsAll", [](NumberLineController& l) { l.HideAllAfter(9); }, Range(0, 9)},
        Fading{"AfterPastTheEndShowsAll", [](NumberLineController& l) { l.HideAllAfter(40); }, Range(0, 9)},
        Fading{"AfterFour", [](NumberLineController& l) { l.HideAllAfter(4); }, Range(0, 4)},
        Fading{"ExceptSix", [](NumberLineController& l) { l.HideAllExcept(6); }, {6}},
        Fading{"SingleShown", [](NumberLineController& l) { l.ToggleSingleNumber(7, true); }, {7}}),
    [](const ::testing::TestParamInfo<Fading>& info) { return std::string(info.param.name); });

TEST(NumberLine, AFadedCellCannotBePressedAndAShownOneCan) {
  LineScene s;
  s.line->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 10, true));
  s.scene.harness.RunFrames(1);
  int presses = 0;
  Number& cell = *s.line->Numbers()[6];
  cell._button->AddListener(platform::ListenerKey::Of(&presses), [&presses] { ++presses; });
  s.line->HideAll();
  s.scene.harness.RunSeconds(0.3f);
  s.scene.harness.Tap(cell.GetNode());
  EXPECT_EQ(presses, 0);
  // The listener is not added again, so the one press below also shows that fading a cell blocks
  // its button but keeps its listeners.
  s.line->ToggleSingleNumber(6, true);
  s.scene.harness.RunSeconds(0.3f);
  s.scene.harness.Tap(cell.GetNode());
  EXPECT_EQ(presses, 1);
}

TEST(NumberLine, HideAllExceptOffsetWritesOneLinePerCell) {
  LineScene s;
  s.line->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 10, true));
  const size_t from = s.scene.harness.LogLines().size();
  s.line->HideAllExceptOffset(2, 3);
  const std::vector<std::string> lines = s.scene.LogStartingWith("Viable i: ", from);
  ASSERT_EQ(lines.size(), 10u);
  // `o` is i - index and the ratio is o / offset: -2 / 3 for cell 0, 3 / 3 = 1 for cell 5, 4 / 3
  // for cell 6. Of these three, cell 5 has the whole ratio and is viable.
  EXPECT_EQ(lines[0], "Viable i: 0, index:2, viable?: False, o: -2, o/off: -0.6666667");
  EXPECT_EQ(lines[5], "Viable i: 5, index:2, viable?: True, o: 3, o/off: 1");
  EXPECT_EQ(lines[6], "Viable i: 6, index:2, viable?: False, o: 4, o/off: 1.3333334");
}

TEST(NumberLine, AWrongIndexWarnsAndChangesNothing) {
  LineScene s;
  s.line->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 10, true));
  const int warnings = s.scene.WarningCount();
  s.line->ToggleSingleNumber(10, false);
  s.line->ToggleSingleNumber(-1, false);
  EXPECT_EQ((*s.line)[10], nullptr);
  // Each of the three calls warns once, the index operator as well as the two toggles; 10 is one
  // past the last cell.
  EXPECT_EQ(s.scene.WarningCount(), warnings + 3);
  s.scene.harness.RunSeconds(0.3f);
  EXPECT_EQ(FullCells(*s.line), Range(0, 9));
}

TEST(NumberLine, ACellWhoseLabelIsNoNumberReadsZeroWithAWarning) {
  LineScene s;
  s.line->SetNumbers(false, platform::Color::White(), 1.0f, {"7", "seven", ""});
  // The count is taken after SetNumbers, so the two warnings come from reading Value(). The label
  // "7" adds none.
  const int warnings = s.scene.WarningCount();
  EXPECT_EQ(s.line->Numbers()[0]->Value(), 7);
  EXPECT_EQ(s.line->Numbers()[1]->Value(), 0);
  EXPECT_EQ(s.line->Numbers()[2]->Value(), 0);
  EXPECT_EQ(s.scene.WarningCount(), warnings + 2);
}

TEST(NumberLine, ATileIsLaidOverItsFractionOfTheAreaAndTheCallbackRunsOnceAfterHalfASecond) {
  LineScene s;
  const float width = s.line->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 10, true));
  // The tile line has been given no cells, so it takes the number line's width; equal fractions of
  // both areas then line up.
  s.tiles->SetAreaWidth(width);
  s.scene.harness.RunFrames(1);
  int calls = 0;
  const size_t from = s.scene.harness.LogLines().size();
  s.tile->ToggleFit(true);
  // The first fraction is the tile's width, 3/10 of 1775 = 532.5, and the second its left edge,
  // 1/10 of 1775 = 177.5, which leaves the cell labelled 0 uncovered.
  s.tiles->PlaceDragButton(*s.tile, 3.0f / 10, 1.0f / 10, [&calls] { ++calls; }, true);
  EXPECT_EQ(s.scene.LogStartingWith("FillAmount: ", from), std::vector<std::string>{"FillAmount: 0.3"});
  EXPECT_EQ(s.scene.LogStartingWith("Size: ", from), std::vector<std::string>{"Size: (532.50, 112.00)"});
  EXPECT_FALSE(s.tile->Draggable());
  EXPECT_EQ(s.tile->GetNode().Parent(), s.tiles->_numberArea.Get());
  // With the pivot at the top left corner, LocalPosition gives that corner, hence the 177.5 and 0
  // below.
  EXPECT_EQ(s.tile->GetNode().Pivot(), (Vec2{0.0f, 1.0f}));
  s.scene.harness.RunFrames(28);
  EXPECT_EQ(calls, 0);
  s.scene.harness.RunFrames(4);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(s.tile->GetNode().RectSize().x, 532.5f, 1e-3f);
  EXPECT_NEAR(s.tile->GetNode().RectSize().y, templates::kLineHeight, 1e-3f);
  EXPECT_NEAR(s.tile->GetNode().LocalPosition().x, 177.5f, 1e-3f);
  EXPECT_NEAR(s.tile->GetNode().LocalPosition().y, 0.0f, 1e-3f);
  // The tile covers cells 1 to 3 of the number line exactly.
  const platform::Rect laid = s.tile->GetNode().WorldRect();
  const platform::Rect first = s.line->Numbers()[1]->GetNode().WorldRect();
  const platform::Rect third = s.line->Numbers()[3]->GetNode().WorldRect();
  // Fractions of the area's width land within the gaps' share of a cell (5 × j / L units).
  EXPECT_NEAR(laid.x, first.x, 0.51f);
  // Cells step by 178 but tenths of the area by 177.5, so the left edges differ by 0.5. On the
  // right the tile ends at 177.5 + 532.5 = 710 and cell 3 at 3 × 178 + 173 = 707, hence the wider
  // tolerance.
  EXPECT_NEAR(laid.XMax(), third.XMax(), 3.01f);
  ASSERT_EQ(s.tiles->ButtonCache().size(), 1u);
  s.scene.harness.RunSeconds(1.0f);
  EXPECT_EQ(calls, 1);
}

TEST(NumberLine, ATileLaidWhileTheChildStillHoldsItStaysOnTheLineWhenTheFingerLifts) {
  LineScene s;
  s.tiles->SetAreaWidth(1775.0f);
  int dropped = 0;
  s.tile->Dropped.Subscribe(platform::ListenerKey::Of(&dropped), [&dropped](DragButton&) { ++dropped; });
  GameHarness& h = s.scene.harness;
  h.RunSeconds(platform::kPressHoldOffSeconds);  // the screen has just opened
  const Vec2 start = GameHarness::CenterOf(s.tile->GetNode());
  h.PointerDown(start);
  h.RunFrames(1);
  for (int i = 1; i <= 10; ++i) {
    h.PointerMove(start + Vec2{30.0f * static_cast<float>(i), 20.0f * static_cast<float>(i)});
    h.RunFrames(1);
  }
  ASSERT_TRUE(s.tile->Dragging());
  s.tiles->PlaceDragButton(*s.tile, 2.0f / 10, 1.0f / 10, nullptr, true);
  // Laying takes half a second, so the finger lifts while the tile is still on its way into place;
  // that lift must not count as a drop.
  h.RunSeconds(0.2f);
  h.PointerUp(start + Vec2{300, 200});
  h.RunSeconds(1.5f);
  EXPECT_EQ(dropped, 0) << "a laid tile raises nothing more";
  EXPECT_EQ(s.scene.LogCount("IPS"), 0);
  EXPECT_FALSE(s.tile->Dragging());
  EXPECT_EQ(s.tile->GetNode().Parent(), s.tiles->_numberArea.Get());
  EXPECT_NEAR(s.tile->GetNode().LocalPosition().x, 177.5f, 1e-3f);
  EXPECT_NEAR(s.tile->GetNode().LocalPosition().y, 0.0f, 1e-3f);
  EXPECT_NEAR(s.tile->GetNode().RectSize().x, 355.0f, 1e-3f);
}

TEST(NumberLine, ATileCaughtOnItsWayBackToTheSlotStaysWhereItIsLaid) {
  LineScene s;
  s.tiles->SetAreaWidth(1775.0f);
  const Vec2 slot = s.tile->AnchoredPosition();
  s.tile->GetNode().SetAnchoredPosition(slot + Vec2{600, 300});
  s.tile->ReturnToSlot();
  s.scene.harness.RunSeconds(0.3f);
  // Laying has to end the return that is still under way, or it would carry the tile off to its
  // slot again. The 1.5 s that follow give a surviving return time to show itself.
  s.tiles->PlaceDragButton(*s.tile, 3.0f / 10, 1.0f / 10, nullptr, true);
  s.scene.harness.RunSeconds(1.5f);
  EXPECT_NEAR(s.tile->GetNode().LocalPosition().x, 177.5f, 1e-3f);
  EXPECT_NEAR(s.tile->GetNode().LocalPosition().y, 0.0f, 1e-3f);
  EXPECT_NEAR(s.tile->GetNode().RectSize().x, 532.5f, 1e-3f);
}

TEST(NumberLine, ResizeLaysEveryKeptTileAgainEndToEndAndATileKeptTwiceTwice) {
  LineScene s;
  s.tiles->SetAreaWidth(1775.0f);
  s.tiles->PlaceDragButton(*s.tile, 3.0f / 10, 1.0f / 10, nullptr, true);
  // Each laying adds an entry, even for a tile already laid, so the cache ends with three entries
  // for two tiles.
  s.tiles->PlaceDragButton(*s.tile, 3.0f / 10, 1.0f / 10, nullptr, true);
  s.tiles->PlaceDragButton(*s.other, 5.0f / 10, 4.0f / 10, nullptr, true);
  s.scene.harness.RunSeconds(0.6f);
  ASSERT_EQ(s.tiles->ButtonCache().size(), 3u);
  s.tiles->SetAreaWidth(2000.0f);
  const size_t from = s.scene.harness.LogLines().size();
  // The widths are worked out afresh as the tile's number over the new count, 3/20 = 0.15 twice
  // and 5/20 = 0.25; the fractions from the first laying are not reused.
  s.tiles->ResizeDragButtons(20, true);
  EXPECT_EQ(s.scene.LogStartingWith("FillAmount: ", from),
            (std::vector<std::string>{"FillAmount: 0.15", "FillAmount: 0.15", "FillAmount: 0.25"}));
  EXPECT_EQ(s.tiles->ButtonCache().size(), 3u) << "laying again keeps the cache as it is";
  s.scene.harness.RunSeconds(0.6f);
  // Start offsets 1/20, then 1/20 + 3/20 for the second laying of tile 3, then 7/20 for tile 5.
  EXPECT_NEAR(s.tile->GetNode().LocalPosition().x, 2000.0f * (1.0f / 20 + 3.0f / 20), 1e-2f);
  // Both layings of tile 3 move the same node, so it ends where the second put it, at 2000 × 0.2 =
  // 400. Tile 5 comes after both, at 2000 × 0.35 = 700.
  EXPECT_NEAR(s.other->GetNode().LocalPosition().x, 2000.0f * (1.0f / 20 + 3.0f / 20 + 3.0f / 20), 1e-2f);
  EXPECT_NEAR(s.other->GetNode().RectSize().x, 500.0f, 1e-2f);
}

TEST(NumberLine, ResizeWithNoCellsWarnsInsteadOfDividingByZero) {
  LineScene s;
  s.tiles->PlaceDragButton(*s.tile, 3.0f / 10, 1.0f / 10, nullptr, true);
  s.scene.harness.RunSeconds(0.6f);
  const int warnings = s.scene.WarningCount();
  // The count is the divisor of every fraction, so with zero the tile keeps its earlier place,
  // 1/10 of the 1775 wide area.
  s.tiles->ResizeDragButtons(0, true);
  s.scene.harness.RunSeconds(0.6f);
  EXPECT_EQ(s.scene.WarningCount(), warnings + 1);
  EXPECT_NEAR(s.tile->GetNode().LocalPosition().x, 177.5f, 1e-3f);
}

TEST(NumberLine, CellsFadeInFromLeftToRightOneEveryTenthOfASecond) {
  LineScene s;
  const platform::Color blue = game::theme::kAccent;
  s.line->SetNumbers(true, blue, 1.0f, NumberUtils::GetNumberSeries(1, 10, true));
  EXPECT_TRUE(FullCells(*s.line).empty()) << "the first step hides every cell inside SetNumbers";
  for (const auto& cell : s.line->Numbers()) EXPECT_FLOAT_EQ(cell->_bgImage->GetColor().a, 0.0f);
  // Cells start 0.1 s apart and fade for 0.3 s. Cell 1 is done at about 0.4 s, so at 0.35 s cell 0
  // alone is full; cell 9 starts near 0.9 s and is done near 1.2 s, within the wait that follows.
  s.scene.harness.RunSeconds(0.35f);
  // Cell 0 began at the first frame and is done after 0.3 s; the last cells have not begun.
  EXPECT_EQ(FullCells(*s.line), std::vector<int>{0});
  EXPECT_FLOAT_EQ(s.line->Numbers()[9]->_bgImage->GetColor().a, 0.0f);
  s.scene.harness.RunSeconds(1.5f);
  EXPECT_EQ(FullCells(*s.line), Range(0, 9));
  EXPECT_EQ(s.line->Numbers()[9]->_bgImage->GetColor(), blue);
  EXPECT_EQ(s.line->Numbers()[9]->_text->GetColor(), platform::Color::White());
  EXPECT_FALSE(s.line->AppearAnim().Running());
}

TEST(NumberLine, AnAppearStillWaitingFadesInTheCellsOfTheNextSetNumbers) {
  LineScene s;
  const platform::Color blue = game::theme::kAccent;
  s.line->SetNumbers(true, blue, 1.0f, NumberUtils::GetNumberSeries(1, 10, true));
  // No frame has run since the first call, so the appear has only hidden its cells. It goes on
  // with the cells the line holds when it wakes, in its own blue; the `false` and the white passed
  // here do not stop it. Twenty cells need 1.9 + 0.3 = 2.2 s of the 3 s.
  s.line->SetNumbers(false, platform::Color::White(), 0.5f, NumberUtils::GetNumberSeries(1, 20, true));
  s.scene.harness.RunSeconds(3.0f);
  ASSERT_EQ(s.line->NumberCount(), 20);
  for (const auto& cell : s.line->Numbers()) EXPECT_EQ(cell->_bgImage->GetColor(), blue);
}

TEST(NumberLine, AnAppearAlreadyFadingEndsWithoutTouchingTheNewCells) {
  LineScene s;
  const platform::Color blue = game::theme::kAccent;
  s.line->SetNumbers(true, blue, 1.0f, NumberUtils::GetNumberSeries(1, 10, true));
  s.scene.harness.RunSeconds(0.25f);
  // By now the appear has begun to fade the first ten cells. Unlike the waiting one in the test
  // before, it ends when they are replaced, and the new cells stay full and white.
  s.line->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 5, true));
  s.scene.harness.RunFrames(1);
  s.scene.harness.RunSeconds(0.25f);
  EXPECT_FALSE(s.line->AppearAnim().Running());
  s.scene.harness.RunSeconds(2.0f);
  EXPECT_EQ(FullCells(*s.line), Range(0, 4));
  for (const auto& cell : s.line->Numbers()) EXPECT_EQ(cell->_bgImage->GetColor(), platform::Color::White());
}

TEST(NumberLine, AHighlightedCellPulsesAroundItsMeanScale) {
  LineScene s;
  s.line->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 10, true));
  Number& cell = *s.line->Numbers()[4];
  cell.Highlight(true);
  EXPECT_TRUE(cell.Highlight());
  float low = 10.0f;
  float high = 0.0f;
  // The frames must span a whole pulse, or `low` and `high` miss their limits. The factor
  // 3.1415927 × 0.045 × 57.29578 is 8.1 radians a second, so a pulse lasts about 0.78 s.
  for (int i = 0; i < 60; ++i) {
    s.scene.harness.RunFrames(1);
    // The phase counts from the loading of the screen and not from the call to Highlight, so a
    // cell can start anywhere in its pulse.
    const float t = s.scene.World().TimeSinceScreenLoaded();
    const float expected = 1.06f + std::sin(t * 3.1415927f * 0.045f * 57.29578f) * 0.05f;
    const float p = cell._highlight->LocalScale().x;
    EXPECT_NEAR(p, expected, 1e-5f);
    low = std::min(low, p);
    high = std::max(high, p);
  }
  EXPECT_NEAR(low, 1.01f, 2e-3f);
  EXPECT_NEAR(high, 1.11f, 2e-3f);
  cell.Highlight(false);
  EXPECT_FALSE(cell._highlight->ActiveSelf());
}

}  // namespace
}  // namespace widgets_test
