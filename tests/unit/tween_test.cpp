// Tweens and sequences driven by the real frame loop at 1/60 s a frame.

#include <gtest/gtest.h>

#include <vector>

#include "platform/node.h"
#include "platform/tween.h"
#include "platform/tween_engine.h"
#include "platform/world.h"

namespace platform {
namespace {

// One frame's length in seconds. The tests count in frames of this length: 30 frames are half a
// second, 15 a quarter.
constexpr float kFrame = 1.0f / 60.0f;

// Fixture for the tween tests. A test makes nodes and tweens in a fresh world, steps the world a
// counted number of frames, and compares positions, scales and callback counts with values worked
// out from the frame count. Tweens move only inside a step, unless a test calls Step or Kill(true)
// itself.
class TweenTest : public testing::Test {
 protected:
  // Game time and unscaled time advance together here; tests that need them apart call world.Step
  // directly.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame, kFrame);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // A node with its pivot at its anchors, so local and anchored positions agree.
  Node& MakeNode(const char* name = "n") {
    Node& n = root.CreateChild(name);
    n.SetAnchoredPosition({0, 0});
    return n;
  }

  // Must stay above root: members are initialised in the order they are declared, and root is made
  // by this world.
  World world;
  Node& root = world.CreateRoot("root");
};

TEST_F(TweenTest, HalfSecondTweenMadeAtFrameNCompletesThirtyFramesLater) {
  // Starts away from frame zero, so the completion frame is checked against the frame of creation,
  // not against the start of the world.
  Frames(3);
  const long long madeAt = world.FrameCount();
  Node& n = MakeNode();
  long long completedAt = -1;
  TweenLocalPosition(n, {100, 0}, 0.5f).OnComplete([&] { completedAt = world.FrameCount(); });
  Frames(15);
  // Out-quad by default: a quarter second into half a second is 0.75 of the way.
  EXPECT_NEAR(n.LocalPosition().x, 75.0f, 0.01f);
  // Frame 29 of 30. With the next check this pins completion to exactly one frame, so rounding in
  // thirty added frame times must not bring it forward or put it off.
  Frames(14);
  EXPECT_EQ(completedAt, -1);
  EXPECT_LT(n.LocalPosition().x, 100.0f);
  Frames(1);
  EXPECT_EQ(completedAt, madeAt + 30);
  EXPECT_FLOAT_EQ(n.LocalPosition().x, 100.0f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameFirstMovesInTheNextFrame) {
  Node& n = MakeNode();
  int made = 0;
  // A tween made by a completion callback (inside the walk) waits for the next frame too.
  TweenFloat(
      n, [] { return 0.0f; }, [](float) {}, 1.0f, kFrame)
      .OnComplete([&] {
        ++made;
        TweenLocalPosition(n, {60, 0}, 1.0f).SetEase(Ease::Linear);
      });
  // The first tween lasts a single frame, so it completes in this one and its callback makes the
  // second. That one covers 60 units in 60 frames, so a first step taken too early would already
  // show as 1.
  Frames(1);
  EXPECT_EQ(made, 1);
  EXPECT_FLOAT_EQ(n.LocalPosition().x, 0.0f);
  Frames(1);
  EXPECT_NEAR(n.LocalPosition().x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, StepHandsBackTheTimeItDidNotUse) {
  Node& n = MakeNode();
  Tween& t = TweenLocalPosition(n, {10, 0}, 0.5f);
  // Step takes dt by reference and lowers it by the time it used. All of the 0.2 fits, so 0 comes
  // back and the tween is still running.
  float dt = 0.2f;
  EXPECT_TRUE(t.Step(dt));
  EXPECT_FLOAT_EQ(dt, 0.0f);
  // Only 0.3 of the 0.5 s is left, so the tween ends and hands back 0.25. The return value is
  // false once it has finished.
  dt = 0.55f;
  EXPECT_FALSE(t.Step(dt));
  EXPECT_NEAR(dt, 0.25f, 1e-6f);
  EXPECT_FLOAT_EQ(n.LocalPosition().x, 10.0f);
}

TEST_F(TweenTest, KillWithoutCompletingNeverRunsTheCallback) {
  Node& n = MakeNode();
  int completed = 0;
  Ref<Tween> t = TweenLocalPosition(n, {100, 0}, 0.5f).OnComplete([&] { ++completed; });
  Frames(10);
  const float where = n.LocalPosition().x;
  t->Kill();
  // Kill only marks the tween: the reference still works here, and turns empty after the engine
  // has run again.
  EXPECT_FALSE(t->IsActive());
  Frames(60);
  EXPECT_EQ(completed, 0);
  EXPECT_FLOAT_EQ(n.LocalPosition().x, where);
  EXPECT_FALSE(t) << "a killed tween is dropped by the engine";
}

TEST_F(TweenTest, KillWithCompletingJumpsToTheEndAndRunsTheCallbackOnce) {
  Node& n = MakeNode();
  int completed = 0;
  Ref<Tween> t = TweenLocalPosition(n, {100, 0}, 0.5f).OnComplete([&] { ++completed; });
  Frames(2);
  t->Kill(true);
  // No frame has run since the kill, so the jump to the end happens inside Kill itself.
  EXPECT_FLOAT_EQ(n.LocalPosition().x, 100.0f);
  Frames(60);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ADestroyedTargetsTweenNeverAppliesNorCompletes) {
  Node& n = MakeNode();
  int applied = 0, completed = 0;
  TweenFloat(
      n, [] { return 0.0f; }, [&](float) { ++applied; }, 1.0f, 0.5f)
      .OnComplete([&] { ++completed; });
  // The callback is due at 0.2 s, frame 12. The node goes after frame 5, so a sequence that
  // outlived its target would show up in the count.
  Ref<Tween> seq = MakeSequence(n).AppendInterval(0.2f).AppendCallback([&] { ++completed; });
  Frames(5);
  const int appliedBefore = applied;
  EXPECT_GT(appliedBefore, 0);
  n.Destroy();
  Frames(60);
  EXPECT_EQ(applied, appliedBefore);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(seq);
  EXPECT_EQ(world.Tweens().RunningCount(), 0);
}

TEST_F(TweenTest, ATweenOnADestroyedNodeIsDroppedBeforeItsFirstStep) {
  Node& n = MakeNode();
  int completed = 0;
  // No frame runs between making the tween and destroying the node, so the target has to be
  // checked before the first step as well.
  TweenScale(n, {2, 2}, 0.1f).OnComplete([&] { ++completed; });
  n.Destroy();
  Frames(20);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, TwoTweensOnOnePropertyBothRunTheNewerAppliedLast) {
  Node& n = MakeNode();
  std::vector<int> completions;
  // 100 units in 30 frames: 20 after the first six, which is where the second tween starts.
  TweenLocalPosition(n, {100, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { completions.push_back(1); });
  Frames(6);
  TweenLocalPosition(n, {-50, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&] { completions.push_back(2); });
  Frames(1);
  // The newer one started from where the older one had got to (20) and is applied after it.
  EXPECT_NEAR(n.LocalPosition().x, 20.0f + (-70.0f) / 15.0f, 1e-3f);
  // Frame 21 is the newer tween's last. The older one writes 70 in that same frame, but earlier,
  // so -50 is what remains.
  Frames(14);
  EXPECT_EQ(completions, (std::vector<int>{2}));
  EXPECT_FLOAT_EQ(n.LocalPosition().x, -50.0f);
  Frames(1);
  // The older one is still running and now moves the node again.
  EXPECT_NEAR(n.LocalPosition().x, 100.0f * 22.0f / 30.0f, 1e-3f);
  Frames(8);
  EXPECT_EQ(completions, (std::vector<int>{2, 1}));
  EXPECT_FLOAT_EQ(n.LocalPosition().x, 100.0f);
}

TEST_F(TweenTest, ADelayedTweenTakesItsStartValueWhenTheDelayHasPassed) {
  Node& n = MakeNode();
  TweenLocalPosition(n, {100, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  Frames(12);
  EXPECT_FLOAT_EQ(n.LocalPosition().x, 0.0f) << "nothing moves during the delay";
  // Moved by hand during the delay. A start value taken at creation would begin at 0 and read 50
  // at the last check instead of 70, halfway from 40 to 100.
  n.SetLocalPosition({40, 0});
  Frames(18);
  EXPECT_NEAR(n.LocalPosition().x, 40.0f, 1e-3f);
  Frames(15);
  EXPECT_NEAR(n.LocalPosition().x, 70.0f, 1e-3f);
}

TEST_F(TweenTest, SnappedPositionsLandOnWholeUnits) {
  Node& n = MakeNode();
  // The last argument turns snapping on. After ten frames the raw position is about (1.67, 1.17),
  // which snaps to (2, 1).
  TweenAnchoredPosition(n, {10, 7}, 1.0f, true).SetEase(Ease::Linear);
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    const Vec2 p = n.AnchoredPosition();
    EXPECT_FLOAT_EQ(p.x, std::round(p.x));
    EXPECT_FLOAT_EQ(p.y, std::round(p.y));
  }
  EXPECT_EQ(n.AnchoredPosition(), (Vec2{10, 7}));
}

TEST_F(TweenTest, RotationGoesTheShorterWayRound) {
  struct Case {
    float from, to, halfway;
  };
  // The path is not wrapped on the way. From 350 to 10 it runs up through 360, and from -170 to
  // 170 down through -180, both 20 degrees long instead of 340.
  for (Case c : {Case{350.0f, 10.0f, 360.0f}, Case{10.0f, 350.0f, 0.0f}, Case{-170.0f, 170.0f, -180.0f},
                 Case{0.0f, 90.0f, 45.0f}}) {
    Node& n = MakeNode();
    n.SetRotation(c.from);
    TweenRotation(n, c.to, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(n.Rotation(), c.halfway, 1e-3f) << c.from << " -> " << c.to;
    Frames(30);
    // The end reads as the angle asked for: 10, not the 370 that the path was heading for.
    EXPECT_FLOAT_EQ(n.Rotation(), c.to);
  }
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsStopped) {
  Node& a = MakeNode("a");
  Node& b = MakeNode("b");
  TweenLocalPosition(a, {10, 0}, 0.5f);
  TweenLocalPosition(b, {10, 0}, 0.5f).SetUnscaled();
  // Game time stands still while unscaled time covers the full half second, so only the tween on
  // the unscaled clock gets anywhere.
  for (int i = 0; i < 30; ++i) world.Step(0.0f, kFrame);
  EXPECT_FLOAT_EQ(a.LocalPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(b.LocalPosition().x, 10.0f);
}

// --- sequences ---

TEST_F(TweenTest, PauseMovePauseLoopTakesOnePointEightSecondsPerLoop) {
  Node& n = MakeNode();
  int loops = 0;
  Sequence& seq = MakeSequence(n);
  seq.AppendInterval(0.4f)
      .Append(TweenLocalPosition(n, {100, 0}, 1.0f).SetEase(Ease::Linear))
      .AppendInterval(0.4f)
      .AppendCallback([&] { ++loops; });
  seq.SetLoops(-1, LoopType::Restart);
  // The duration is that of one loop, 0.4 + 1 + 0.4, even though the sequence repeats for ever.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.8f);
  Frames(24);  // 0.4 s: the first pause is over
  EXPECT_NEAR(n.LocalPosition().x, 0.0f, 1e-3f);
  Frames(30);  // halfway through the move
  EXPECT_NEAR(n.LocalPosition().x, 50.0f, 1e-2f);
  Frames(30);
  EXPECT_FLOAT_EQ(n.LocalPosition().x, 100.0f);
  // Frame 107, one short of the loop's end, so the closing callback must not have run yet.
  Frames(23);
  EXPECT_EQ(loops, 0);
  Frames(1);  // 108 frames = 1.8 s
  EXPECT_EQ(loops, 1);
  // A restart puts the node back where the move began, for the next pause.
  Frames(12);
  EXPECT_FLOAT_EQ(n.LocalPosition().x, 0.0f);
  // Brings the total to 539 frames, one before 5 × 108. If each loop dropped its left-over time,
  // the fifth callback would come late.
  Frames(108 * 4 - 12 - 1);
  EXPECT_EQ(loops, 4);
  Frames(1);
  EXPECT_EQ(loops, 5) << "loops lose no time: five loops take exactly 9 s";
}

TEST_F(TweenTest, BackAndForthPulseReturnsToItsStartScale) {
  Node& n = MakeNode();
  n.SetLocalScale(0.9f);
  // A tween looping back and forth, and a sequence doing the same for ever.
  TweenScale(n, {1.2f, 1.2f}, 0.25f).SetEase(Ease::InOutSine).SetLoops(2, LoopType::Yoyo);
  // Each of the two loops takes the full 0.25 s: 15 frames up to 1.2, then 15 back to 0.9.
  Frames(15);
  EXPECT_NEAR(n.LocalScale().x, 1.2f, 1e-5f);
  Frames(15);
  EXPECT_FLOAT_EQ(n.LocalScale().x, 0.9f);

  Node& m = MakeNode("m");
  Sequence& seq = MakeSequence(m);
  seq.Append(TweenScale(m, {1.5f, 1.5f}, 0.3f).SetEase(Ease::OutQuad)).SetLoops(-1, LoopType::Yoyo);
  for (int pulse = 1; pulse <= 3; ++pulse) {
    // 18 frames are 0.3 s, one way. The turn falls exactly on this frame, so the scale must be at
    // its peak here and exactly back at 1 after the next 18, with no drift from pulse to pulse.
    Frames(18);
    EXPECT_NEAR(m.LocalScale().x, 1.5f, 1e-5f) << pulse;
    Frames(18);
    EXPECT_FLOAT_EQ(m.LocalScale().x, 1.0f) << pulse;
  }
}

TEST_F(TweenTest, ScaleUpThenDownSequenceTakesEachStartWhenItIsReached) {
  Node& n = MakeNode();
  Sequence& seq = MakeSequence(n);
  seq.Append(TweenScale(n, {2, 2}, 0.5f).SetEase(Ease::Linear))
      .Append(TweenScale(n, {1, 1}, 0.5f).SetEase(Ease::Linear))
      .SetLoops(3, LoopType::Restart);
  // 30 frames up to 2 and half of the way down. A start value taken when the tween was made would
  // be 1, and the second tween would stand still at 1.
  Frames(45);
  EXPECT_NEAR(n.LocalScale().x, 1.5f, 1e-4f) << "the second tween starts from 2, not from 1";
  Frames(15);
  EXPECT_FLOAT_EQ(n.LocalScale().x, 1.0f);
  // Frame 15 of the second loop, halfway up again from 1.
  Frames(15);
  EXPECT_NEAR(n.LocalScale().x, 1.5f, 1e-4f);
}

TEST_F(TweenTest, EasedSequenceMapsItsWholeTimeline) {
  Node& n = MakeNode();
  Sequence& seq = MakeSequence(n);
  seq.Append(TweenLocalPosition(n, {50, 0}, 0.5f).SetEase(Ease::Linear))
      .Append(TweenLocalPosition(n, {100, 0}, 0.5f).SetEase(Ease::Linear));
  // The ease bends the sequence's own time, on top of the eases of its tweens. Halfway through,
  // out-quad gives 0.75, so the timeline stands at 0.75 s: halfway through the second tween, at
  // 75. Without it the node would be at 50.
  seq.SetEase(Ease::OutQuad);
  Frames(30);
  EXPECT_NEAR(n.LocalPosition().x, 75.0f, 1e-3f);
  Frames(30);
  EXPECT_FLOAT_EQ(n.LocalPosition().x, 100.0f);
}

TEST_F(TweenTest, AppendedTweenNoLongerRunsOnItsOwn) {
  Node& n = MakeNode();
  Tween& move = TweenLocalPosition(n, {100, 0}, 0.5f);
  int seqDone = 0;
  // Append takes the tween over from the engine. Running on its own it would have finished by
  // frame 30; here it waits out the 60 frames of the interval and ends at frame 90.
  MakeSequence(n).AppendInterval(1.0f).Append(move).OnComplete([&] { ++seqDone; });
  Frames(30);
  EXPECT_FLOAT_EQ(n.LocalPosition().x, 0.0f);
  Frames(60);
  EXPECT_FLOAT_EQ(n.LocalPosition().x, 100.0f);
  EXPECT_EQ(seqDone, 1);
}

TEST_F(TweenTest, SequenceCallbacksRunInOrderOncePerLoop) {
  Node& n = MakeNode();
  std::vector<int> calls;
  MakeSequence(n)
      .AppendCallback([&] { calls.push_back(0); })
      .AppendInterval(0.1f)
      .AppendCallback([&] { calls.push_back(1); })
      .SetLoops(2, LoopType::Restart)
      .OnComplete([&] { calls.push_back(9); });
  // Two loops of 0.1 s take 12 frames; the rest show that nothing runs again. OnComplete comes
  // once, after the last loop, and not at the end of each.
  Frames(30);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 0, 1, 9}));
}

TEST_F(TweenTest, KillingASequenceFromItsOwnCallbackStopsIt) {
  Node& n = MakeNode();
  int after = 0;
  Ref<Tween> self;
  Sequence& seq = MakeSequence(n);
  seq.AppendCallback([&] { self->Kill(); }).AppendInterval(0.1f).AppendCallback([&] { ++after; });
  // The callback reads self when it runs, not when it is added, so setting it here is in time: the
  // sequence does not move before the first frame.
  self = &seq;
  Frames(20);
  // The interval would have ended at frame 6. The kill comes from inside the sequence's own step
  // and must also stop the items still waiting behind it.
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(self);
}

}  // namespace
}  // namespace platform
