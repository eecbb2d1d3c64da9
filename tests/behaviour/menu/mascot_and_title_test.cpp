// The owl's head animation and the bent title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "menu_test_support.h"
#include "platform/graphic.h"
#include "presentation/curved_text.h"
#include "presentation/head_animator.h"

namespace {

using game::CurvedText;
using game::HeadAnimator;
using game::HeadState;
using menu_test::BootToMenu;

class MascotSeeds : public ::testing::TestWithParam<uint32_t> {};

// Plays 90 seconds frame by frame and compares the owl's state and eyelids with the previous
// frame. The checks on durations run on the frames where something changed, the checks on ranges
// on every frame.
TEST_P(MascotSeeds, TheOwlTiltsAndBlinksWithinItsRangesAndEndsEachTiltLeaningTheOtherWay) {
  GameHarness::Options options;
  options.seed = GetParam();
  GameHarness game(options);
  BootToMenu(game);
  HeadAnimator* owl = game.FindComponent<HeadAnimator>();
  ASSERT_NE(owl, nullptr);
  platform::Node& head = menu_test::Node(game, "MascotHead");
  platform::Node& lid = menu_test::Node(game, "MascotLeftEyelid");
  game.RunFrames(1);  // its first frame
  // The timer may already have lost one frame's time since it was drawn, hence the slack below 3.
  EXPECT_GE(owl->StillTimer(), 3.0f - 1.0f / 60);
  EXPECT_LE(owl->StillTimer(), 7.0f);
  EXPECT_GE(owl->BlinkTimer(), 3.0f - 1.0f / 60);
  EXPECT_LE(owl->BlinkTimer(), 7.0f);

  constexpr float kFrame = 1.0f / 60;
  int tilts = 0, blinks = 0;
  // Starts from the owl's real state, so the first pass through the loop doesn't see a change that
  // never happened.
  HeadState state = owl->CurrentState();
  float stillSince = static_cast<float>(game.World().Time());
  float tiltStarted = 0.0f;
  bool closed = false;
  float closedSince = 0.0f;
  float lastOpened = static_cast<float>(game.World().Time());
  for (int frame = 0; frame < 60 * 90; ++frame) {
    game.RunFrames(1);
    const float now = static_cast<float>(game.World().Time());
    const HeadState s = owl->CurrentState();
    if (state == HeadState::Still && s == HeadState::Tilt) {
      ++tilts;
      // Both ends of an interval are seen only at frame steps, so the limits on measured times
      // allow a few frames of error.
      tiltStarted = now;
      // Still for 3..7 seconds at least before a tilt may begin.
      EXPECT_GE(now - stillSince, 3.0f - 2 * kFrame);
      const auto& t = owl->LastTilt();
      EXPECT_GE(t.angle, -10.0f);
      EXPECT_LE(t.angle, 10.0f);
      EXPECT_GE(t.duration, 0.3f);
      EXPECT_LE(t.duration, 5.0f);
    }
    if (state == HeadState::Tilt && s == HeadState::Still) {
      const auto& t = owl->LastTilt();
      EXPECT_GE(t.pause, 0.0f);
      EXPECT_LE(t.pause, 5.0f);
      // Two halves and the pause between them.
      EXPECT_NEAR(now - tiltStarted, 2 * t.duration + t.pause, 3 * kFrame);
      // The second half ends at the mirrored angle: a tilt to 6 degrees leaves the head at -6.
      EXPECT_NEAR(head.Rotation(), -t.angle, 1e-3f);
      EXPECT_GE(owl->StillTimer(), 3.0f - kFrame);
      EXPECT_LE(owl->StillTimer(), 7.0f);
      stillSince = now;
    }
    EXPECT_GE(head.Rotation(), -10.0f - 1e-3f);
    EXPECT_LE(head.Rotation(), 10.0f + 1e-3f);
    const bool nowClosed = lid.ActiveSelf();
    // Both eyelids must change in the same frame, which lets the left one stand for the blink in
    // the checks below.
    EXPECT_EQ(menu_test::Node(game, "MascotRightEyelid").ActiveSelf(), nowClosed);
    if (nowClosed && !closed) {
      ++blinks;
      closedSince = now;
      EXPECT_GE(now - lastOpened, 1.0f - 2 * kFrame);
      // Routines of one blink that finish later draw the timer again: up to 0.3 s more.
      EXPECT_LE(now - lastOpened, 7.0f + 0.3f + 2 * kFrame);
    }
    if (!nowClosed && closed) {
      EXPECT_GE(now - closedSince, 0.1f - 2 * kFrame);
      EXPECT_LE(now - closedSince, 0.3f + 2 * kFrame);
      lastOpened = now;
    }
    // Remembered last, after the comparisons above; updated earlier, they would hide every change.
    closed = nowClosed;
    state = s;
  }
  // Even the slowest draws reach these counts: a cycle takes at most about 7 + 2 * 5 + 5 = 22
  // seconds, and a blink with its wait about 7.6, within 90 seconds.
  EXPECT_GE(tilts, 3);
  EXPECT_GE(blinks, 10);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MascotSeeds, ::testing::Values(1u, 7u, 2024u));

// --- curved text on a bare label ---

struct Label {
  // Both pointers are borrowed from a node in the harness's world, so a Label must not be used
  // after its GameHarness is gone.
  platform::Text* text;
  CurvedText* curve;
};

Label MakeLabel(GameHarness& game, float width) {
  platform::Node& root = game.World().CreateRoot("Label");
  root.SetSizeDelta({width, 100.0f});
  // The centre pivot makes x run from minus half the width to plus half, which Corners relies on.
  root.SetPivot({0.5f, 0.5f});
  platform::Text& text = root.AddComponent<platform::Text>();
  text.SetText("MMMMMMMMMM");
  text.SetFontSize(40.0f);
  // Added once the width is set: the first test reads the fitted keys without running a frame.
  CurvedText& curve = root.AddComponent<CurvedText>();
  return {&text, &curve};
}

std::vector<platform::TextVertex> Corners(float width) {
  // A left-edge and a right-edge vertex in the label's own frame (from its centre pivot).
  return {{{-width * 0.5f, 5.0f}, {}, {}}, {{width * 0.5f, 5.0f}, {}, {}}, {{0.0f, 5.0f}, {}, {}}};
}

TEST(CurvedText, WithTheDefaultsTheLastKeyFollowsTheWidthAndTheRightEdgeRisesByTen) {
  GameHarness game;
  Label label = MakeLabel(game, 400.0f);
  const auto& keys = label.curve->curveForText.Keys();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].time, 0.0f);
  EXPECT_EQ(keys[0].value, 0.0f);
  EXPECT_EQ(keys[1].time, 400.0f);
  EXPECT_EQ(keys[1].value, 10.0f);
  // 10 is the slope of a line rising 10 over one unit of time. Recomputed for the new span it
  // would be 10 / 400 = 0.025, so only the key's time has moved.
  EXPECT_EQ(keys[1].inTangent, 10.0f);  // the slopes of the straight line are kept
  auto v = Corners(400.0f);
  // Half the width is added to x to read the curve: -200 reads time 0 and stays at 5, while 200
  // reads time 400 and rises by 10 to 15.
  label.curve->ModifyVertices(v);
  EXPECT_NEAR(v[0].position.y, 5.0f, 1e-4f);
  EXPECT_NEAR(v[1].position.y, 15.0f, 1e-3f);
  EXPECT_EQ(v[1].position.x, 200.0f);

  // A resize moves the last key to the new width and the label is bent again.
  label.text->GetNode().SetSizeDelta({600.0f, 100.0f});
  game.RunFrames(1);
  // Read before the vertices are bent, so it is the frame's update that must have moved the key.
  EXPECT_EQ(label.curve->curveForText.Keys()[1].time, 600.0f);
  auto w = Corners(600.0f);
  label.curve->ModifyVertices(w);
  EXPECT_NEAR(w[1].position.y, 15.0f, 1e-3f);

  // A resize made after the frame's update still bends with the new width when the glyphs are rebuilt.
  label.text->GetNode().SetSizeDelta({800.0f, 100.0f});
  auto x = Corners(800.0f);
  label.curve->ModifyVertices(x);
  EXPECT_EQ(label.curve->curveForText.Keys()[1].time, 800.0f);
  EXPECT_NEAR(x[0].position.y, 5.0f, 1e-4f);
  EXPECT_NEAR(x[1].position.y, 15.0f, 1e-3f);
}

TEST(CurvedText, ADisabledCurveLeavesTheGlyphsAlone) {
  GameHarness game;
  Label label = MakeLabel(game, 400.0f);
  // A rise of 40 would put the right corner at 45 if the disabled curve still acted.
  label.curve->curveForText = platform::AnimationCurve::Linear(0.0f, 0.0f, 400.0f, 40.0f);
  label.curve->SetEnabled(false);
  auto v = Corners(400.0f);
  label.curve->ModifyVertices(v);
  EXPECT_EQ(v[1].position.y, 5.0f);
  label.text->MarkGeometryDirty();
  // Kept as a copy, since the geometry is rebuilt below and the two are compared.
  const std::vector<platform::TextVertex> flat = label.text->Geometry();
  ASSERT_FALSE(flat.empty());
  label.curve->SetEnabled(true);
  label.text->MarkGeometryDirty();
  const std::vector<platform::TextVertex> bent = label.text->Geometry();
  // With equal sizes an index means the same vertex in both lists, so the one picked from the flat
  // glyphs can be looked up in the bent ones.
  ASSERT_EQ(bent.size(), flat.size());
  // Enabled, the rightmost glyph stands higher than when disabled.
  size_t right = 0;
  for (size_t i = 0; i < flat.size(); ++i)
    if (flat[i].position.x > flat[right].position.x) right = i;
  EXPECT_GT(bent[right].position.y, flat[right].position.y + 1.0f);
}

TEST(CurvedText, ACurveWithOneKeyOrAWidthBeforeItsPreviousKeyKeepsItsLastKey) {
  GameHarness game;
  Label label = MakeLabel(game, 400.0f);
  // A single key has no previous key to stay beyond, and it must keep time 0 instead of moving to
  // 400.
  label.curve->curveForText = platform::AnimationCurve({{0.0f, 3.0f, 0.0f, 0.0f}});
  label.curve->FitCurveToWidth();
  ASSERT_EQ(label.curve->curveForText.Length(), 1);
  EXPECT_EQ(label.curve->curveForText.Keys()[0].time, 0.0f);

  label.curve->curveForText = platform::AnimationCurve({{0.0f, 0.0f, 0, 0}, {500.0f, 8.0f, 0, 0}, {900.0f, 0.0f, 0, 0}});
  // Moving the last key from 900 to 400 would put it before the key at 500 and break the time
  // order, so the curve stays as it was.
  label.curve->FitCurveToWidth();  // 400 is not beyond 500
  EXPECT_EQ(label.curve->curveForText.Keys()[2].time, 900.0f);
  EXPECT_EQ(label.curve->curveForText.Keys()[1].time, 500.0f);
  auto v = Corners(400.0f);
  label.curve->ModifyVertices(v);
  for (const auto& p : v) EXPECT_TRUE(std::isfinite(p.position.y));

  // With no keys at all, fitting must neither touch a last key nor add one.
  label.curve->curveForText = platform::AnimationCurve();
  label.curve->FitCurveToWidth();
  EXPECT_EQ(label.curve->curveForText.Length(), 0);
}

TEST(CurvedText, TheMenuTitleArchesItsMiddleAboveItsEnds) {
  GameHarness game;
  BootToMenu(game);
  platform::Text* title = menu_test::Node(game, "Title").GetComponent<platform::Text>();
  ASSERT_NE(title, nullptr);
  const auto& geometry = title->Geometry();
  ASSERT_FALSE(geometry.empty());
  // Lowest vertex of the glyphs near each end and near the middle.
  float minX = 1e9f, maxX = -1e9f;
  for (const auto& v : geometry) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
  }
  // Returns 1e9 when no vertex lies in the strip. The end strips hold at least the outermost
  // vertex, and an empty middle strip fails the upper limit at the end of the test.
  auto lowestNear = [&](float x0, float x1) {
    float low = 1e9f;
    for (const auto& v : geometry)
      if (v.position.x >= x0 && v.position.x <= x1) low = std::min(low, v.position.y);
    return low;
  };
  const float span = maxX - minX;
  // With a span of 500, each end strip is 40 wide and the middle one covers 200 to 300 from the
  // left edge.
  const float left = lowestNear(minX, minX + span * 0.08f);
  const float middle = lowestNear(minX + span * 0.40f, minX + span * 0.60f);
  const float right = lowestNear(maxX - span * 0.08f, maxX);
  EXPECT_GT(middle, left + 5.0f);
  EXPECT_GT(middle, right + 5.0f);
  EXPECT_LT(middle, left + 60.0f);  // a gentle arch, not a fold
}

}  // namespace
