// The tween engine's walk: float tweens running from their compact entries, changes made to them
// while they run there, tweens made during the walk, and running tweens taken into sequences.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/node.h"
#include "platform/tween.h"
#include "platform/tween_engine.h"
#include "platform/world.h"

namespace platform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenEngineTest : public testing::Test {
 protected:
  void Frames(int n, float scaled = kFrame, float unscaled = kFrame) {
    for (int i = 0; i < n; ++i) world.Step(scaled, unscaled);
  }

  World world;
  Node& root = world.CreateRoot("root");
  Node& node = root.CreateChild("n");
};

// --- killing a float tween from inside its own setter ---

struct SetterKillCase {
  const char* name;
  int killAtCall;  // the setter call (one a frame) that kills the tween
  bool keyedCurve;  // eased by a keyed curve rather than a named one
  bool complete;    // Kill(true): jump to the end and complete
};

class KillFromOwnSetter : public TweenEngineTest, public testing::WithParamInterface<SetterKillCase> {};

TEST_P(KillFromOwnSetter, StopsAtOnceAndLeavesItsNeighboursRunning) {
  const SetterKillCase c = GetParam();
  std::vector<float> values;
  int completed = 0;
  bool activeRightAfterKill = true;
  float neighbour = 0.0f;
  int neighbourDone = 0;
  Ref<Tween> self;
  Tween& t = TweenFloat(
                 node, [] { return 0.0f; },
                 [&](float v) {
                   values.push_back(v);
                   if (static_cast<int>(values.size()) == c.killAtCall) {
                     self->Kill(c.complete);
                     activeRightAfterKill = self->IsActive();
                   }
                 },
                 1.0f, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { ++completed; });
  if (c.keyedCurve) t.SetEase(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
  self = &t;
  // Made after it, so it comes after it in the walk.
  TweenFloat(
      node, [] { return 0.0f; }, [&](float v) { neighbour = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .OnComplete([&] { ++neighbourDone; });

  Frames(c.killAtCall);
  EXPECT_FALSE(activeRightAfterKill);
  const size_t callsAtKill = static_cast<size_t>(c.killAtCall) + (c.complete ? 1 : 0);
  ASSERT_EQ(values.size(), callsAtKill) << "no further setter call in the frame of the kill";
  EXPECT_NEAR(values[static_cast<size_t>(c.killAtCall) - 1], static_cast<float>(c.killAtCall) * kFrame, 1e-5f);
  EXPECT_EQ(completed, c.complete ? 1 : 0);
  if (c.complete) {
    EXPECT_FLOAT_EQ(values.back(), 1.0f);
  }

  Frames(90);
  EXPECT_EQ(values.size(), callsAtKill) << "a killed tween is never applied again";
  EXPECT_EQ(completed, c.complete ? 1 : 0);
  EXPECT_FALSE(self) << "the engine drops a killed tween";
  EXPECT_FLOAT_EQ(neighbour, 1.0f);
  EXPECT_EQ(neighbourDone, 1);
  EXPECT_EQ(world.Tweens().RunningCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KillFromOwnSetter,
    testing::Values(SetterKillCase{"OnItsFirstStep", 1, false, false},
                    SetterKillCase{"WhileRunningFromItsEntry", 2, false, false},
                    SetterKillCase{"LateWhileRunningFromItsEntry", 40, false, false},
                    SetterKillCase{"WhileEasedByAKeyedCurve", 20, true, false},
                    SetterKillCase{"CompletingWhileRunningFromItsEntry", 20, false, true}),
    [](const testing::TestParamInfo<SetterKillCase>& info) { return info.param.name; });

// --- changing a float tween that has been running for half its time ---

float Linear(float t) { return t; }
float InQuad(float t) { return t * t; }
// Two keys with flat tangents: a smooth step.
AnimationCurve SmoothStep() { return AnimationCurve({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}}); }
float SmoothStepAt(float t) { return SmoothStep().Evaluate(t); }

struct ChangeCase {
  const char* name;
  bool startsUnscaled;
  void (*change)(Tween& t);
  float jump;                       // seconds of the tween's time used up by the change itself
  float scaled, unscaled;           // the frame deltas after the change
  float rate;                       // the tween's seconds per frame after the change
  float (*eased)(float linear);     // the curve from the change on
  int completesAfter;               // frames after the change (0: by the change, -1: not within a second)
};

class ChangeWhileRunning : public TweenEngineTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeWhileRunning, TakesEffectFromItsCurrentTimeAndValue) {
  const ChangeCase c = GetParam();
  float value = 0.0f;
  long long completedAt = -1;
  Tween& t = TweenFloat(
                 node, [&] { return value; }, [&](float v) { value = v; }, 100.0f, 1.0f)
                 .SetEase(Ease::Linear)
                 .SetUnscaled(c.startsUnscaled)
                 .OnComplete([&] { completedAt = world.FrameCount(); });
  Frames(30);
  ASSERT_NEAR(value, 50.0f, 1e-3f);
  const long long changedAt = world.FrameCount();
  c.change(t);
  auto expected = [&](int framesAfter) {
    const float linear = std::min(1.0f, 0.5f + c.jump + c.rate * static_cast<float>(framesAfter));
    return 100.0f * (linear >= 1.0f ? 1.0f : c.eased(linear));
  };
  // Only a step moves it at once; other changes show from the next frame on.
  EXPECT_NEAR(value, c.jump > 0.0f ? expected(0) : 50.0f, 1e-3f) << "right after the change";
  for (int k = 1; k <= 60; ++k) {
    Frames(1, c.scaled, c.unscaled);
    ASSERT_NEAR(value, expected(k), 1e-3f) << k << " frames after the change";
  }
  if (c.completesAfter < 0) {
    EXPECT_EQ(completedAt, -1);
  } else {
    EXPECT_EQ(completedAt, changedAt + c.completesAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeWhileRunning,
    testing::Values(
        ChangeCase{"NamedEase", false, [](Tween& t) { t.SetEase(Ease::InQuad); }, 0.0f, kFrame, kFrame, kFrame, InQuad, 30},
        ChangeCase{"KeyedCurve", false, [](Tween& t) { t.SetEase(SmoothStep()); }, 0.0f, kFrame, kFrame, kFrame, SmoothStepAt,
                   30},
        // Game time at half speed, so that running on the wrong clock shows at once.
        ChangeCase{"UnscaledInSlowMotion", false, [](Tween& t) { t.SetUnscaled(true); }, 0.0f, kFrame / 2, kFrame,
                   kFrame, Linear, 30},
        ChangeCase{"ScaledAgainInSlowMotion", true, [](Tween& t) { t.SetUnscaled(false); }, 0.0f, kFrame / 2, kFrame,
                   kFrame / 2, Linear, 60},
        ChangeCase{"ScaledAgainWhileGameTimeStands", true, [](Tween& t) { t.SetUnscaled(false); }, 0.0f, 0.0f, kFrame,
                   0.0f, Linear, -1},
        ChangeCase{"StepAQuarterSecond", false,
                   [](Tween& t) {
                     float dt = 0.25f;
                     EXPECT_TRUE(t.Step(dt));
                     EXPECT_FLOAT_EQ(dt, 0.0f);
                   },
                   0.25f, kFrame, kFrame, kFrame, Linear, 15},
        ChangeCase{"StepPastItsEnd", false,
                   [](Tween& t) {
                     float dt = 0.75f;
                     EXPECT_FALSE(t.Step(dt));
                     EXPECT_NEAR(dt, 0.25f, 1e-6f);
                   },
                   0.5f, kFrame, kFrame, kFrame, Linear, 0}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// --- tweens made by a setter while the engine walks its list ---

class TweensMadeBySetter : public TweenEngineTest, public testing::WithParamInterface<int> {};

TEST_P(TweensMadeBySetter, AllRunAndCompleteInCreationOrderAndTheOldOnesGoOnUnchanged) {
  const int spawnAtCall = GetParam();
  constexpr int kMade = 200;  // enough to move any list they might be put in
  std::vector<int> firstSteps;   // indices of the new tweens, in the order of their first setter call
  std::vector<int> completions;  // new tweens by index; the old ones as -1, -2, -3
  std::vector<long long> firstStepFrame(kMade, -1);
  std::vector<float> lastValue(kMade, 0.0f);
  float before = 0.0f, spawner = 0.0f, after = 0.0f;
  int spawnerCalls = 0;
  long long madeAt = -1;

  TweenFloat(
      node, [] { return 0.0f; }, [&](float v) { before = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .OnComplete([&] { completions.push_back(-1); });
  TweenFloat(
      node, [] { return 0.0f; },
      [&](float v) {
        spawner = v;
        if (++spawnerCalls != spawnAtCall) return;
        madeAt = world.FrameCount();
        for (int i = 0; i < kMade; ++i) {
          TweenFloat(
              node, [] { return 0.0f; },
              [&, i](float nv) {
                if (firstStepFrame[static_cast<size_t>(i)] < 0) {
                  firstStepFrame[static_cast<size_t>(i)] = world.FrameCount();
                  firstSteps.push_back(i);
                }
                lastValue[static_cast<size_t>(i)] = nv;
              },
              1.0f, 0.25f)
              .SetEase(Ease::Linear)
              .OnComplete([&, i] { completions.push_back(i); });
        }
      },
      1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .OnComplete([&] { completions.push_back(-2); });
  TweenFloat(
      node, [] { return 0.0f; }, [&](float v) { after = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .OnComplete([&] { completions.push_back(-3); });

  Frames(spawnAtCall);
  ASSERT_EQ(madeAt, world.FrameCount());
  EXPECT_TRUE(firstSteps.empty()) << "a tween made during the walk does not move in that frame";
  // The tweens after the spawner in the list still ran in this frame.
  const float now = static_cast<float>(spawnAtCall) * kFrame;
  EXPECT_NEAR(before, now, 1e-5f);
  EXPECT_NEAR(spawner, now, 1e-5f);
  EXPECT_NEAR(after, now, 1e-5f);

  Frames(1);
  std::vector<int> inOrder(kMade);
  std::iota(inOrder.begin(), inOrder.end(), 0);
  EXPECT_EQ(firstSteps, inOrder);
  EXPECT_TRUE(std::all_of(firstStepFrame.begin(), firstStepFrame.end(), [&](long long f) { return f == madeAt + 1; }));
  EXPECT_NEAR(lastValue[0], 4.0f * kFrame, 1e-5f);
  EXPECT_NEAR(lastValue[kMade - 1], 4.0f * kFrame, 1e-5f);

  Frames(14);  // a quarter second after they were made
  EXPECT_EQ(completions, inOrder);
  EXPECT_TRUE(std::all_of(lastValue.begin(), lastValue.end(), [](float v) { return v == 1.0f; }));
  const float later = static_cast<float>(spawnAtCall + 15) * kFrame;
  EXPECT_NEAR(before, later, 1e-5f);
  EXPECT_NEAR(spawner, later, 1e-5f);
  EXPECT_NEAR(after, later, 1e-5f);

  Frames(60 - spawnAtCall - 15);
  std::vector<int> all = inOrder;
  all.insert(all.end(), {-1, -2, -3});
  EXPECT_EQ(completions, all);
  EXPECT_EQ(spawnerCalls, 60);
  EXPECT_EQ(world.Tweens().RunningCount(), 0);
}

// Made by the setter's first call (the tween's first frame), or by a later one.
INSTANTIATE_TEST_SUITE_P(SpawnAtCall, TweensMadeBySetter, testing::Values(1, 5));

// --- a running float tween taken into a sequence ---

TEST_F(TweenEngineTest, AFloatTweenAppendedAfterRunningOnItsOwnStaysStillUntilTheSequenceReachesIt) {
  float bystander = 0.0f;
  float value = 0.0f;
  int calls = 0, moveDone = 0, seqDone = 0;
  // Made first and ending while the sequence waits, so the tweens behind it move up the list.
  TweenFloat(
      node, [] { return 0.0f; }, [&](float v) { bystander = v; }, 1.0f, 0.25f)
      .SetEase(Ease::Linear);
  Tween& move = TweenFloat(
                    node, [&] { return value; },
                    [&](float v) {
                      value = v;
                      ++calls;
                    },
                    100.0f, 1.0f)
                    .SetEase(Ease::Linear)
                    .OnComplete([&] { ++moveDone; });
  Frames(12);
  ASSERT_NEAR(value, 20.0f, 1e-3f);
  const float where = value;
  const int callsBefore = calls;

  Sequence& seq = MakeSequence(node);
  seq.AppendInterval(0.5f).Append(move).OnComplete([&] { ++seqDone; });
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  // Already in a sequence: a second one does not take it.
  EXPECT_FLOAT_EQ(MakeSequence(node).Append(move).Duration(), 0.0f);

  Frames(29);
  EXPECT_FLOAT_EQ(bystander, 1.0f);
  EXPECT_EQ(calls, callsBefore) << "it does not run on its own once appended";
  EXPECT_FLOAT_EQ(value, where);

  // It starts from where it stood, over its whole duration.
  Frames(31);
  EXPECT_NEAR(value, where + (100.0f - where) * 0.5f, 1e-2f);
  EXPECT_EQ(moveDone, 0);
  Frames(30);
  EXPECT_FLOAT_EQ(value, 100.0f);
  EXPECT_EQ(moveDone, 1);
  EXPECT_EQ(seqDone, 1);
  const int callsAtEnd = calls;
  Frames(30);
  EXPECT_EQ(calls, callsAtEnd);
  EXPECT_EQ(moveDone, 1);
  EXPECT_EQ(world.Tweens().RunningCount(), 0);
}

}  // namespace
}  // namespace platform
