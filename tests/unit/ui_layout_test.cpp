// The horizontal layout group and the canvas that fits the reference layout to the window.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/ui.h"
#include "ui_scene.h"

namespace platform {
namespace {

using testing_scene::Scene;

// Checks that a horizontal layout group places a row's cells, and that a canvas scales the
// reference layout to the window. The fixture builds one centred row carrying a group; tests add
// cells and compare world rectangles whose x and y are the lower-left corner, with y growing
// upwards. Rectangles are often read straight after a change, without stepping a frame, so pending
// layout must already show in the values returned. The parameterised row tests also compare the
// group's rebuild count, to prove that unrelated changes cost no arrangement. The canvas tests
// build a world of their own for each window size.
class LayoutTest : public testing::Test {
 protected:
  // A 1000 × 200 row centred on the screen: its left edge is at x = 460, its middle at y = 540.
  LayoutTest() : row(scene.Place(scene.root, "row", {960, 540}, {1000, 200})) {
    // The group sits on the row itself and arranges the row's children, so it can be added before
    // there are cells. The spacing of 10 set here is part of the expected x values in the tests
    // that don't change it.
    group = &row.AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10.0f);
  }
  // Gives the cell a size but no position, since placing it is the group's work. Cells are laid
  // out in sibling order, so the order of the calls decides who stands left.
  Node& Cell(const char* name, Vec2 size) {
    Node& n = row.CreateChild(name);
    n.SetSizeDelta(size);
    return n;
  }

  // Members are initialised in declaration order, and the row is placed in the scene, so the scene
  // must stay first.
  Scene scene;
  Node& row;
  HorizontalLayoutGroup* group;
};

// Walks one row with a switched-off cell and an ignored one between the others. Neither takes
// width nor a gap: b starts at 460 + 100 + 10 = 570, where counting the hidden cell would give
// 1080, and c starts at 570 + 200 + 10 = 780.
TEST_F(LayoutTest, CellsRunLeftToRightFromTheLeftEdgeSpacingApart) {
  Node& a = Cell("a", {100, 50});
  Node& hidden = Cell("hidden", {500, 50});
  hidden.SetActive(false);
  Node& b = Cell("b", {200, 80});
  b.SetPivot({0.0f, 1.0f});  // the pivot does not change where the cell lies
  Node& free = Cell("free", {300, 300});
  free.SetIgnoreLayout(true);
  free.SetAnchoredPosition({-7, 3});
  Node& c = Cell("c", {50, 50});

  // Cells keep their own height and are centred on y = 540 by default here, so a 50 high cell
  // starts at 540 - 25 = 515.
  EXPECT_EQ(a.WorldRect(), (Rect{460, 515, 100, 50}));
  EXPECT_EQ(b.WorldRect(), (Rect{570, 500, 200, 80}));
  EXPECT_EQ(c.WorldRect(), (Rect{780, 515, 50, 50}));
  EXPECT_EQ(free.AnchoredPosition(), (Vec2{-7, 3})) << "a cell ignored by layout stays where it was put";
  // Each laid-out cell is anchored to the row's left edge.
  EXPECT_EQ(a.AnchorMin(), (Vec2{0.0f, 0.5f}));
  EXPECT_EQ(a.AnchorMax(), (Vec2{0.0f, 0.5f}));
}

// Reads positions right after each change and never steps a frame, so the row has to catch up when
// a rectangle is asked for. With spacing 25, b moves from 570 to 460 + 100 + 25 = 585, and to 460
// once a is switched off.
TEST_F(LayoutTest, RowIsLaidOutAgainWhenItsCellsOrSpacingChange) {
  Node& a = Cell("a", {100, 50});
  Node& b = Cell("b", {100, 50});
  EXPECT_FLOAT_EQ(b.WorldRect().x, 570.0f);
  group->SetSpacing(25.0f);
  EXPECT_FLOAT_EQ(b.WorldRect().x, 585.0f);
  a.SetActive(false);
  EXPECT_FLOAT_EQ(b.WorldRect().x, 460.0f);
  a.SetActive(true);
  // Moving b to the front swaps the two cells: b takes the left edge, and a follows at 460 + 100 +
  // 25 = 585.
  b.SetSiblingIndex(0);
  EXPECT_FLOAT_EQ(b.WorldRect().x, 460.0f);
  EXPECT_FLOAT_EQ(a.WorldRect().x, 585.0f);
  a.SetWidth(40.0f);
  Node& c = Cell("c", {10, 10});
  EXPECT_FLOAT_EQ(c.WorldRect().x, 460.0f + 100 + 25 + 40 + 25);
}

struct AlignCase {
  VerticalAlign align;
  bool controlHeight;
  Rect expected;  // of a 100 × 50 cell in the 1000 × 200 row
};

// Joins the row fixture with a parameter, so that each alignment case starts from a fresh row.
class LayoutAlignment : public LayoutTest, public testing::WithParamInterface<AlignCase> {};

TEST_P(LayoutAlignment, CellsSitAtTheRowsVerticalAlignment) {
  group->childAlignment = GetParam().align;
  group->controlChildHeight = GetParam().controlHeight;
  Node& a = Cell("a", {100, 50});
  // An off-centre pivot shows up a layout that takes the pivot for the cell's centre: the left
  // edge would then come out at 510 - 30 = 480 instead of 460.
  a.SetPivot({0.3f, 0.8f});
  // Alignment and height control are assigned as plain fields, not through a setter like
  // SetSpacing, so the arrangement is asked for explicitly before the rectangle is read.
  group->Rebuild();
  EXPECT_EQ(a.WorldRect(), GetParam().expected);
}

// The row spans y from 440 to 640. A 50 high cell therefore starts at 640 - 50 = 590 at the top,
// 515 in the middle and 440 at the bottom. When the group controls the height, the cell fills all
// 200 units and the alignment makes no difference.
INSTANTIATE_TEST_SUITE_P(Alignments, LayoutAlignment,
                         testing::Values(AlignCase{VerticalAlign::Top, false, {460, 590, 100, 50}},
                                         AlignCase{VerticalAlign::Middle, false, {460, 515, 100, 50}},
                                         AlignCase{VerticalAlign::Bottom, false, {460, 440, 100, 50}},
                                         AlignCase{VerticalAlign::Top, true, {460, 440, 100, 200}},
                                         AlignCase{VerticalAlign::Middle, true, {460, 440, 100, 200}}));

TEST_F(LayoutTest, NestedRowsAreLaidOutOuterFirst) {
  // An inner row stretched by the outer one lays its own cells out at the stretched height.
  group->controlChildHeight = true;
  // The inner row asks for a height of 10 but is stretched to 200, so its top is at 640 and the
  // leaf starts at 620. Arranged before the stretch, the inner row would end at y = 545 and the
  // leaf would start at 525.
  Node& inner = Cell("inner", {300, 10});
  auto& innerGroup = inner.AddComponent<HorizontalLayoutGroup>();
  innerGroup.childAlignment = VerticalAlign::Top;
  Node& leaf = inner.CreateChild("leaf");
  leaf.SetSizeDelta({20, 20});
  EXPECT_EQ(inner.WorldRect(), (Rect{460, 440, 300, 200}));
  EXPECT_EQ(leaf.WorldRect(), (Rect{460, 620, 20, 20}));
}

// What makes a row arrange its cells again, and what does not: after each change the cells lie
// where a full arrangement puts them, and the row was arranged only when something it reads changed.
struct RowChange {
  const char* what;
  // Receives every node a case may touch: free is a child of the row that layout ignores, other
  // lies outside the row. Each case changes just what its name says, so that the count can be put
  // down to that one change.
  std::function<void(Node& row, Node& a, Node& b, Node& free, Node& other, HorizontalLayoutGroup& group)> change;
  bool rearranges;
  Rect bExpected;  // world rectangle of cell b after the change (a 100 × 50 then b 200 × 80, 10 apart)
};

class RowRearranging : public LayoutTest, public testing::WithParamInterface<RowChange> {};

TEST_P(RowRearranging, OnlyWhenSomethingTheRowReadsChanged) {
  Node& a = Cell("a", {100, 50});
  Node& b = Cell("b", {200, 80});
  Node& free = Cell("free", {300, 300});
  free.SetIgnoreLayout(true);
  Node& other = scene.Place(scene.root, "other", {200, 200}, {50, 50});
  // Reading the rectangle forces the first arrangement, and the two frames after it let anything
  // still pending settle. Without them that work would be counted as caused by the change.
  ASSERT_EQ(b.WorldRect(), (Rect{570, 500, 200, 80}));
  scene.Frames(2);
  const long long before = group->RebuildCount();

  GetParam().change(row, a, b, free, other, *group);
  // Taken before a frame runs, to show that the new place is visible at once. The same rectangle
  // is checked again two frames later, which catches a late arrangement that moves the cell.
  const Rect bNow = b.WorldRect();
  scene.Frames(2);
  EXPECT_EQ(bNow, GetParam().bExpected);
  EXPECT_EQ(b.WorldRect(), GetParam().bExpected);
  // The count is compared exactly, so several edits made in a row must end in a single
  // arrangement, as in the cases that add a cell or stop ignoring one.
  EXPECT_EQ(group->RebuildCount() - before, GetParam().rearranges ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RowRearranging,
    testing::Values(
        RowChange{"AnotherNodeMoves", [](Node&, Node&, Node&, Node&, Node& o, HorizontalLayoutGroup&) {
                    o.SetAnchoredPosition(o.AnchoredPosition() + Vec2{30, 0});
                  }, false, {570, 500, 200, 80}},
        RowChange{"AnotherNodeGrows", [](Node&, Node&, Node&, Node&, Node& o, HorizontalLayoutGroup&) {
                    o.SetSizeDelta({400, 400});
                  }, false, {570, 500, 200, 80}},
        RowChange{"TheRowMoves", [](Node& row, Node&, Node&, Node&, Node&, HorizontalLayoutGroup&) {
                    // The cells are positioned relative to the row, so moving it carries them
                    // along by (-60, 15) with nothing to arrange.
                    row.SetAnchoredPosition(row.AnchoredPosition() + Vec2{-60, 15});
                  }, false, {510, 515, 200, 80}},
        RowChange{"TheRowIsScaled", [](Node& row, Node&, Node&, Node&, Node&, HorizontalLayoutGroup&) {
                    // Scaling happens about the row's centre: its left edge goes to 960 - 250 =
                    // 710, and b's offset of 110 halves to 55, giving 765. Sizes in the row's own
                    // units are unchanged, so no arrangement is due.
                    row.SetLocalScale(0.5f);
                  }, false, {765, 520, 100, 40}},
        RowChange{"ACellIgnoredByLayoutGrowsAndMoves", [](Node&, Node&, Node&, Node& f, Node&, HorizontalLayoutGroup&) {
                    f.SetSizeDelta({10, 10});
                    f.SetAnchoredPosition({5, 5});
                    f.SetAsFirstSibling();
                  }, false, {570, 500, 200, 80}},
        RowChange{"TheSameSpacingAgain", [](Node&, Node&, Node&, Node&, Node&, HorizontalLayoutGroup& g) {
                    g.SetSpacing(10.0f);
                  }, false, {570, 500, 200, 80}},
        RowChange{"ACellGrows", [](Node&, Node& a, Node&, Node&, Node&, HorizontalLayoutGroup&) {
                    a.SetWidth(140.0f);
                  }, true, {610, 500, 200, 80}},
        RowChange{"ACellsPivotChanges", [](Node&, Node&, Node& b, Node&, Node&, HorizontalLayoutGroup&) {
                    // The rectangle stays the same, yet an arrangement is needed: the position is
                    // stored for the pivot, so a new pivot needs a new position to keep the cell
                    // in place.
                    b.SetPivot({0.0f, 1.0f});
                  }, true, {570, 500, 200, 80}},
        RowChange{"ACellIsSwitchedOff", [](Node&, Node& a, Node&, Node&, Node&, HorizontalLayoutGroup&) {
                    a.SetActive(false);
                  }, true, {460, 500, 200, 80}},
        RowChange{"ACellIsDestroyed", [](Node&, Node& a, Node&, Node&, Node&, HorizontalLayoutGroup&) {
                    a.Destroy();
                  }, true, {460, 500, 200, 80}},
        RowChange{"ACellLeavesForAnotherParent", [](Node&, Node& a, Node&, Node&, Node& o, HorizontalLayoutGroup&) {
                    a.SetParent(&o);
                  }, true, {460, 500, 200, 80}},
        RowChange{"ACellStopsBeingIgnored", [](Node&, Node&, Node&, Node& f, Node&, HorizontalLayoutGroup&) {
                    // The 300 wide cell now counts and goes first, so b starts at 460 + 300 + 10 +
                    // 100 + 10 = 880.
                    f.SetIgnoreLayout(false);
                    f.SetAsFirstSibling();
                  }, true, {880, 500, 200, 80}},
        RowChange{"TheCellsAreReordered", [](Node&, Node&, Node& b, Node&, Node&, HorizontalLayoutGroup&) {
                    b.SetAsFirstSibling();
                  }, true, {460, 500, 200, 80}},
        RowChange{"ACellIsAdded", [](Node& row, Node&, Node&, Node&, Node&, HorizontalLayoutGroup&) {
                    // A new 30 wide cell in front pushes b to 460 + 30 + 10 + 100 + 10 = 610.
                    Node& c = row.CreateChild("c");
                    c.SetSizeDelta({30, 30});
                    c.SetSiblingIndex(0);
                  }, true, {610, 500, 200, 80}},
        RowChange{"TheSpacingChanges", [](Node&, Node&, Node&, Node&, Node&, HorizontalLayoutGroup& g) {
                    g.SetSpacing(30.0f);
                  }, true, {590, 500, 200, 80}}),
    [](const testing::TestParamInfo<RowChange>& info) { return std::string(info.param.what); });

TEST_F(LayoutTest, RowsStretchedWithAResizedNodeAreArrangedAgain) {
  // A cell holding a stretched inner row (as a tile holds its icons): growing the cell re-arranges
  // the inner row at its new height, and growing the outer row's height re-stretches the cells.
  group->controlChildHeight = true;
  Node& cell = Cell("cell", {300, 10});
  Node& inner = cell.CreateChild("inner");
  inner.SetAnchors({0, 0}, {1, 1});
  inner.SetSizeDelta({-20, -20});
  auto& innerGroup = inner.AddComponent<HorizontalLayoutGroup>();
  innerGroup.childAlignment = VerticalAlign::Top;
  innerGroup.controlChildHeight = true;
  Node& leaf = inner.CreateChild("leaf");
  leaf.SetSizeDelta({20, 20});
  // The cell is stretched to 300 × 200 at (460, 440). The inner row is 20 smaller both ways and
  // centred in it, which gives 280 × 180 at (470, 450), and the leaf takes that height.
  EXPECT_EQ(leaf.WorldRect(), (Rect{470, 450, 20, 180}));
  const long long innerBefore = innerGroup.RebuildCount();

  // The row grows about its centre, so its bottom drops from 440 to 340. The change has to pass
  // through the cell and the stretched inner row to reach the leaf, while the inner group arranges
  // just once.
  row.SetHeight(400.0f);
  EXPECT_EQ(cell.WorldRect(), (Rect{460, 340, 300, 400}));
  EXPECT_EQ(leaf.WorldRect(), (Rect{470, 350, 20, 380}));
  EXPECT_EQ(innerGroup.RebuildCount() - innerBefore, 1);

  // The window growing stretches a root laid over the screen, and the row on it.
  scene.world.SetScreenSize({1920, 1080});
  // This root has no Canvas, so it isn't scaled and its units stay equal to window pixels. The
  // cell therefore keeps its width of 100 when the window grows to 1200 high.
  Node& screenRow = scene.world.CreateRoot("screenRow");
  screenRow.SetAnchors({0, 0}, {1, 1});
  screenRow.SetSizeDelta({0, 0});
  auto& screenGroup = screenRow.AddComponent<HorizontalLayoutGroup>();
  screenGroup.controlChildHeight = true;
  Node& tall = screenRow.CreateChild("tall");
  tall.SetSizeDelta({100, 10});
  EXPECT_EQ(tall.WorldRect(), (Rect{0, 0, 100, 1080}));
  scene.world.SetScreenSize({1920, 1200});
  EXPECT_EQ(tall.WorldRect(), (Rect{0, 0, 100, 1200}));
  scene.world.SetScreenSize({1920, 1080});
}

// Follows sizes down two levels of stretching: a is 500 × 200, fill is 10 smaller both ways, and
// inner is another 20 narrower, which makes 470 × 190. The fixed child has no stretch and keeps 30
// × 40 throughout.
TEST_F(LayoutTest, AStretchedNodeFollowsEveryResizeAndMoveOfWhatItIsStretchedOver) {
  Node& a = scene.Place(scene.root, "a", {500, 500}, {500, 200});
  Node& b = scene.Place(scene.root, "b", {1200, 500}, {300, 100});
  Node& fill = a.CreateChild("fill");
  fill.SetAnchors({0, 0}, {1, 1});
  fill.SetSizeDelta({-10, -10});
  Node& inner = fill.CreateChild("inner");
  inner.SetAnchors({0, 0}, {1, 1});
  inner.SetSizeDelta({-20, 0});
  Node& fixed = fill.CreateChild("fixed");
  fixed.SetSizeDelta({30, 40});
  EXPECT_EQ(inner.RectSize(), (Vec2{470, 190}));
  EXPECT_EQ(fixed.RectSize(), (Vec2{30, 40}));
  a.SetSizeDelta({600, 300});
  EXPECT_EQ(inner.RectSize(), (Vec2{570, 290}));
  // Passing false keeps fill's local values, so its -10 now applies to b: 300 × 100 becomes 290 ×
  // 90 for fill and 270 × 90 for inner.
  fill.SetParent(&b, false);
  EXPECT_EQ(inner.RectSize(), (Vec2{270, 90}));
  b.SetWidth(400.0f);
  EXPECT_EQ(inner.RectSize(), (Vec2{370, 90}));
  EXPECT_EQ(fixed.RectSize(), (Vec2{30, 40}));
  // The fixed child still sits at the centre of the stretched one, wherever that went.
  EXPECT_EQ(fixed.WorldPosition(), b.WorldPosition());
}

// --- the canvas ---

struct ScreenCase {
  Vec2 screen;
  float scale;
};

class CanvasFit : public testing::TestWithParam<ScreenCase> {};

// The expected scale is the square root of the width ratio times the height ratio. The root's
// world rectangle must cover the whole window at that scale, even when the window's shape differs
// from 1920 × 1080.
TEST_P(CanvasFit, ReferenceLayoutCoversTheWindowMatchedHalfway) {
  WorldServices services;
  services.screenSize = GetParam().screen;
  World world(std::move(services));
  Node& root = world.CreateRoot("canvas");
  root.AddComponent<Canvas>();
  EXPECT_NEAR(world.CanvasScale(), GetParam().scale, 1e-4f);
  const Rect r = root.WorldRect();
  EXPECT_NEAR(r.x, 0.0f, 1e-2f);
  EXPECT_NEAR(r.y, 0.0f, 1e-2f);
  EXPECT_NEAR(r.width, GetParam().screen.x, 1e-2f);
  EXPECT_NEAR(r.height, GetParam().screen.y, 1e-2f);
  // The scale is carried by the root's own local scale, so everything below it can go on using
  // reference units.
  EXPECT_NEAR(root.LocalScale().x, GetParam().scale, 1e-4f);
  // The window changing size is picked up on the next frame.
  world.SetScreenSize({1920, 1080});
  world.Step(1.0f / 60, 1.0f / 60);
  world.Step(1.0f / 60, 1.0f / 60);
  EXPECT_EQ(root.WorldRect(), (Rect{0, 0, 1920, 1080}));
}

// At 1024 × 768 the ratios are about 0.533 and 0.711, so the scale is about 0.616. At 2400 × 1080
// the height ratio is 1, which leaves the root of 1.25, about 1.118.
INSTANTIATE_TEST_SUITE_P(Windows, CanvasFit,
                         testing::Values(ScreenCase{{1920, 1080}, 1.0f}, ScreenCase{{3840, 2160}, 2.0f},
                                         // 4:3 tablet: 2^((log2(1024/1920) + log2(768/1080)) / 2)
                                         ScreenCase{{1024, 768}, std::sqrt((1024.0f / 1920) * (768.0f / 1080))},
                                         // 20:9 phone held sideways
                                         ScreenCase{{2400, 1080}, std::sqrt(2400.0f / 1920)}));

}  // namespace
}  // namespace platform
