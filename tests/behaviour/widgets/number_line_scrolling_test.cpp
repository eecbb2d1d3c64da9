// Scrolling a number line: by number, by index, to the end, by finger, and lines that follow
// one another directly or through a binder.
#include "tests/behaviour/widgets/widget_support.h"

namespace widgets_test {
namespace {

// At scale 1 the window holds exactly ten cells: ten of 173 and nine gaps of 5 make 1730 + 45 =
// 1775. The expected indexes and positions below rest on this, so another width shifts them all.
constexpr float kWindow = 1775.0f;

// Three scrolling lines of `cells` cells at scale 1, each in a window 1775 wide; with a binder
// over `bound` (indexes into the lines) when that is not empty.
struct ScrollScene {
  // An index may appear twice in `bound`, but each must lie in 0 to 2, the range of `lines`.
  explicit ScrollScene(int cells = 101, std::vector<int> bound = {})
      : scene([this, cells, bound](Node& root) {
          const Vec2 size{kWindow, templates::kLineHeight};
          for (int i = 0; i < 3; ++i) {
            lines[i] = &templates::MakeNumberLine(root, "Line" + std::to_string(i),
                                                  ui::Place::At({0.5f, 0.5f}, {0, 300.0f - 180.0f * i}, size), true);
            lines[i]->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, cells, true));
          }
          if (!bound.empty()) {
            auto& binder = root.AddComponent<game::NumberLineBinder>();
            for (int i : bound) binder._numberLines.emplace_back(lines[i]);
          }
        }) {
    // The lines and the binder follow their scroll views from their first frame on.
    scene.harness.RunFrames(1);
    for (int i = 0; i < 3; ++i) {
      // Subscribing after that first frame keeps anything raised during it out of the counts. The
      // listeners hold `this`, so the scene must stay where it was built.
      lines[i]->Scrolled.Subscribe(platform::ListenerKey::Of(this, i), [this, i](NumberLineController& owner, float p) {
        EXPECT_EQ(&owner, lines[i]);
        ++raised[i];
        last[i] = p;
      });
    }
  }
  float Position(int i) const { return lines[i]->_scrollView->HorizontalNormalizedPosition(); }

  // Declared before the scene: the builder writes them while the scene is being made.
  NumberLineController* lines[3] = {};
  int raised[3] = {};
  float last[3] = {};
  // Members are initialised in declaration order: placed above the arrays, this would fill `lines`
  // only for the `= {}` initialiser to clear them again.
  Scene scene;
};

TEST(NumberLineScrolling, ScrollToNumberPutsTheCellVCellsBackFirstInView) {
  ScrollScene s;
  NumberLineController& line = *s.lines[0];
  // 101 cells of 173 and 100 gaps of 5 make 17473 + 500 = 17973. Less the window's 1775 this
  // leaves a scroll range of 16198, the divisor in the positions below.
  EXPECT_FLOAT_EQ(line.TotalWidth(), 17973.0f);
  line.ScrollToNumber(25);
  // 25 less the ten cells in view gives 15.
  EXPECT_EQ(line.TargetIndex(), 15);
  s.scene.harness.RunSeconds(0.6f);
  // Cells start every 178 units, so cell 15 begins at 2670; the scroll stops one gap earlier, at
  // 2665.
  EXPECT_NEAR(s.Position(0), 2665.0f / 16198.0f, 1e-6f);
  EXPECT_NEAR(s.last[0], s.Position(0), 1e-7f);
  EXPECT_FALSE(line.SlideTween()) << "a finished scroll tween is forgotten";
  const platform::Rect window = line._viewPort->WorldRect();
  const platform::Rect c14 = line.Numbers()[14]->GetNode().WorldRect();
  const platform::Rect c15 = line.Numbers()[15]->GetNode().WorldRect();
  const platform::Rect c24 = line.Numbers()[24]->GetNode().WorldRect();
  EXPECT_NEAR(c14.XMax(), window.x, 0.05f) << "the window starts on the right edge of cell 14";
  EXPECT_GE(c15.x, window.x);
  // Cell 24 ends at 24 × 178 + 173 = 4445, while the window ends at 2665 + 1775 = 4440.
  EXPECT_NEAR(c24.XMax() - window.XMax(), 5.0f, 0.05f) << "the last cell in view is 5 units short of complete";
}

// The index and the position are checked separately because they can disagree: ScrollToEnd reaches
// position 1 while the target index of a fresh line stays 0.
struct ScrollTarget {
  const char* name;
  std::function<void(NumberLineController&)> scroll;
  int targetIndex;
  float position;
};

class NumberLineScrollTargets : public ::testing::TestWithParam<ScrollTarget> {};

TEST_P(NumberLineScrollTargets, TheScrollEndsWhereTheIndexArithmeticSays) {
  const ScrollTarget& t = GetParam();
  ScrollScene s;
  t.scroll(*s.lines[0]);
  s.scene.harness.RunSeconds(0.6f);
  EXPECT_EQ(s.lines[0]->TargetIndex(), t.targetIndex);
  EXPECT_NEAR(s.Position(0), t.position, 1e-6f);
}

// The highest target is 101 - 10 = 91, and 91 × 178 - 5 = 16193 stops 5 units short of the full
// range, which ScrollToEnd does cover. Number 4 and a step of -1 are held at index 0, a step of
// 500 at 91.
INSTANTIATE_TEST_SUITE_P(
    Hundred, NumberLineScrollTargets,
    ::testing::Values(
        ScrollTarget{"ToNumber101", [](NumberLineController& l) { l.ScrollToNumber(101); }, 91, 16193.0f / 16198.0f},
        ScrollTarget{"ToNumberBelowTheWindow", [](NumberLineController& l) { l.ScrollToNumber(4); }, 0, 0.0f},
        ScrollTarget{"ToEnd", [](NumberLineController& l) { l.ScrollToEnd(); }, 0, 1.0f},
        ScrollTarget{"ByMinusOneAtZero", [](NumberLineController& l) { l.ScrollByIndex(-1); }, 0, 0.0f},
        ScrollTarget{"ByPastTheEnd", [](NumberLineController& l) { l.ScrollByIndex(500); }, 91, 16193.0f / 16198.0f}),
    [](const ::testing::TestParamInfo<ScrollTarget>& info) { return std::string(info.param.name); });

TEST(NumberLineScrolling, ANewScrollReplacesTheOneStillRunning) {
  ScrollScene s;
  s.lines[0]->ScrollToEnd();
  s.scene.harness.RunFrames(5);
  s.lines[0]->ScrollToNumber(25);
  s.scene.harness.RunSeconds(1.0f);
  EXPECT_NEAR(s.Position(0), 2665.0f / 16198.0f, 1e-6f);
}

TEST(NumberLineScrolling, TheCursorIndexRoundsHalvesToEven) {
  ScrollScene s;
  // The index is the position times 91, the 101 cells less the ten in view, so 0.5 gives 45.5.
  // Rounding halves up would pass the first two checks as well; it is the last one, 2.5 to 2, that
  // tells the rules apart.
  s.lines[0]->ScrollTo(0.5f);
  EXPECT_EQ(s.lines[0]->CursorIndex(), 46) << "45.5 goes to 46";
  s.lines[0]->ScrollTo(1.5f / 91.0f);
  EXPECT_EQ(s.lines[0]->CursorIndex(), 2) << "1.5 goes to 2";
  s.lines[0]->ScrollTo(2.5f / 91.0f);
  EXPECT_EQ(s.lines[0]->CursorIndex(), 2) << "2.5 goes to 2";
}

TEST(NumberLineScrolling, PressesFasterThanTheTweenAddUpFromThePendingTarget) {
  ScrollScene s;
  NumberLineController& line = *s.lines[0];
  // EndOf(3) is (3 × 178 - 5) / 16198, about 0.0327; times 91 this is 2.97, which rounds back to
  // 3.
  line.ScrollTo(line.EndOf(3));
  ASSERT_EQ(line.CursorIndex(), 3);
  line.ScrollByIndex(1);
  s.scene.harness.RunFrames(3);
  // The first press is still scrolling towards index 4, so counting from the line's present place
  // could lose a step. Counting from the pending target gives 4 + 1 = 5.
  line.ScrollByIndex(1);
  EXPECT_EQ(line.TargetIndex(), 5);
  s.scene.harness.RunSeconds(0.6f);
  EXPECT_NEAR(s.Position(0), line.EndOf(5), 1e-6f);
  EXPECT_EQ(line.CursorIndex(), 5);
  // Once the tween is over, the next press counts from where the line stands.
  line.ScrollByIndex(-2);
  s.scene.harness.RunSeconds(0.6f);
  EXPECT_EQ(line.TargetIndex(), 3);
}

TEST(NumberLineScrolling, ALineNoWiderThanItsWindowStaysAtTheStart) {
  // Five cells take 5 × 173 + 4 × 5 = 885 units, less than the window, so there is nothing to
  // scroll.
  ScrollScene s(5);
  NumberLineController& line = *s.lines[0];
  line.ScrollToNumber(3);
  s.scene.harness.RunSeconds(0.6f);
  EXPECT_EQ(s.Position(0), 0.0f);
  line.ScrollByIndex(2);
  s.scene.harness.RunSeconds(0.6f);
  EXPECT_LE(line.TargetIndex(), 0);
  EXPECT_EQ(s.Position(0), 0.0f);
  EXPECT_EQ(line.EndOf(3), 0.0f) << "no division by a zero or negative scroll range";
}

TEST(NumberLineScrolling, ScrolledIsRaisedForEveryRealChangeOnly) {
  ScrollScene s;
  s.lines[0]->ScrollTo(0.3f);
  EXPECT_EQ(s.raised[0], 1) << "ScrollTo takes effect and reports before it returns";
  EXPECT_FLOAT_EQ(s.last[0], 0.3f);
  s.lines[0]->ScrollTo(0.3f);
  EXPECT_EQ(s.raised[0], 1);
  s.lines[0]->ScrollToEnd();
  s.scene.harness.RunSeconds(0.6f);
  EXPECT_GT(s.raised[0], 10) << "every frame of the tween is a change";
  EXPECT_FLOAT_EQ(s.last[0], 1.0f);
  EXPECT_EQ(s.raised[1], 0);
}

TEST(NumberLineScrolling, ALineBoundTwiceFollowsTwiceAndOneUnbindLeavesOneBinding) {
  ScrollScene s;
  NumberLineController& leader = *s.lines[0];
  NumberLineController& follower = *s.lines[1];
  // The scene's own subscription is already in this number, so the checks compare with it and not
  // with zero.
  const int own = leader.Scrolled.ListenerCount();
  follower.BindTo(leader);
  follower.BindTo(leader);
  EXPECT_EQ(leader.Scrolled.ListenerCount(), own + 2);
  leader.ScrollTo(0.4f);
  EXPECT_FLOAT_EQ(s.Position(1), 0.4f);
  EXPECT_EQ(s.raised[1], 1) << "the second call finds the follower already there";
  follower.UnbindFrom(leader);
  EXPECT_EQ(leader.Scrolled.ListenerCount(), own + 1);
  leader.ScrollTo(0.6f);
  EXPECT_FLOAT_EQ(s.Position(1), 0.6f);
  follower.UnbindFrom(leader);
  // This unbind finds no binding left and must leave the leader's other listeners in place.
  follower.UnbindFrom(leader);
  EXPECT_EQ(leader.Scrolled.ListenerCount(), own);
  leader.ScrollTo(0.2f);
  EXPECT_FLOAT_EQ(s.Position(1), 0.6f);
}

TEST(NumberLineScrolling, TwoLinesBoundToEachOtherEchoOnceAndStop) {
  ScrollScene s;
  s.lines[0]->BindTo(*s.lines[1]);
  s.lines[1]->BindTo(*s.lines[0]);
  s.lines[1]->ScrollTo(0.7f);
  EXPECT_FLOAT_EQ(s.Position(0), 0.7f);
  EXPECT_EQ(s.raised[0], 1);
  EXPECT_EQ(s.raised[1], 1);
}

TEST(NumberLineScrolling, AFingerDragOnTheCellsMovesTheLineAndItsFollower) {
  ScrollScene s;
  s.lines[1]->BindTo(*s.lines[0]);
  Node& cell = s.lines[0]->Numbers()[5]->GetNode();
  s.scene.harness.Drag(cell, GameHarness::CenterOf(cell) - Vec2{700, 0});
  s.scene.harness.RunSeconds(1.0f);
  EXPECT_GT(s.Position(0), 0.02f);
  EXPECT_FLOAT_EQ(s.Position(1), s.Position(0));
  EXPECT_GT(s.raised[0], 1);
}

TEST(NumberLineScrolling, DraggingALaidTileScrollsTheLineItLiesOn) {
  DragButton* tile = nullptr;
  NumberLineController* line = nullptr;
  Scene scene([&](Node& root) {
    line = &templates::MakeNumberLine(root, "Line", ui::Place::At({0.5f, 0.5f}, {}, {kWindow, templates::kLineHeight}), true);
    line->SetNumbers(false, platform::Color::White(), 1.0f, NumberUtils::GetNumberSeries(1, 101, true));
    tile = &MakeTile(root, 3, {0, -300});
  });
  scene.harness.RunFrames(1);
  line->PlaceDragButton(*tile, 3.0f / 101, 2.0f / 101, nullptr, true);
  scene.harness.RunSeconds(0.6f);
  int raised = 0;
  // Subscribed only after the laying, so the count covers the drag alone.
  tile->DragStarted.Subscribe(platform::ListenerKey::Of(&raised), [&raised](DragButton&, platform::PointerEventData&) { ++raised; });
  tile->Dropped.Subscribe(platform::ListenerKey::Of(&raised), [&raised](DragButton&) { ++raised; });
  const Vec2 laidAt = tile->GetNode().LocalPosition();
  scene.harness.Drag(tile->GetNode(), GameHarness::CenterOf(tile->GetNode()) - Vec2{800, 0});
  scene.harness.RunSeconds(0.5f);
  EXPECT_GT(line->_scrollView->HorizontalNormalizedPosition(), 0.03f);
  EXPECT_EQ(raised, 0) << "a laid tile raises nothing";
  EXPECT_EQ(tile->GetNode().LocalPosition(), laidAt) << "it moves with the line, not with the finger";
}

TEST(NumberLineBinder, ThreeLinesFollowTheOneThatMovedAndTheEchoesStop) {
  ScrollScene s(101, {0, 1, 2});
  // The mover raises once and each follower once on arriving; the calls that come back find the
  // position unchanged.
  s.lines[1]->ScrollTo(0.3f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(s.Position(i), 0.3f) << "line " << i;
    EXPECT_EQ(s.raised[i], 1) << "line " << i;
  }
  s.lines[2]->ScrollToNumber(40);
  s.scene.harness.RunSeconds(0.6f);
  EXPECT_NEAR(s.Position(0), s.lines[2]->EndOf(30), 1e-6f);
  EXPECT_NEAR(s.Position(1), s.lines[2]->EndOf(30), 1e-6f);
}

TEST(NumberLineBinder, ASingleLineIsNeverScrolledByTheBinder) {
  ScrollScene s(101, {0});
  s.lines[0]->ScrollTo(0.5f);
  EXPECT_EQ(s.raised[0], 1);
  EXPECT_EQ(s.Position(1), 0.0f);
  EXPECT_EQ(s.Position(2), 0.0f);
}

TEST(NumberLineBinder, ALineListedTwiceEndsAtTheSamePosition) {
  ScrollScene s(101, {0, 1, 1});
  s.lines[0]->ScrollTo(0.25f);
  EXPECT_FLOAT_EQ(s.Position(1), 0.25f);
  EXPECT_EQ(s.raised[1], 1);
  EXPECT_EQ(s.raised[0], 1);
}

}  // namespace
}  // namespace widgets_test
