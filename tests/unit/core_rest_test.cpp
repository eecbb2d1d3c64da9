// How long a world may be left alone (World::SecondsUntilDue), which the window's loop waits on
// when a screen stands still: nothing moving waits for input alone; each thing that moves by
// itself keeps the world awake; a timed thing bounds the wait by when it is due, and a step of
// that length brings it about in that very step, never a frame late.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace {

using platform::Component;
using platform::kNothingDue;
using platform::Node;
using platform::Routine;
using platform::World;

constexpr float kFrame = 1.0f / 60.0f;

// A component whose Update has a timer of its own, and one that only answers input.
struct Timed : Component {
  double due = kNothingDue;
  double SecondsUntilDue() const override { return due; }
  void Update() override {}
};
struct Host : Component {};

struct Case {
  const char* what;
  std::function<void(World&, Host&, bool& flag)> make;
  double expected;  // kNothingDue, or the seconds within a microsecond
};

class Resting : public ::testing::TestWithParam<Case> {};

TEST_P(Resting, TheWorldIsDueWhenItsNextThingIs) {
  World world;
  Node& node = world.CreateRoot("Host");
  Host& host = node.AddComponent<Host>();
  bool flag = false;
  world.Tick(kFrame);  // the host has started
  GetParam().make(world, host, flag);
  const double due = world.SecondsUntilDue();
  if (GetParam().expected >= kNothingDue) EXPECT_GE(due, kNothingDue) << GetParam().what;
  else EXPECT_NEAR(due, GetParam().expected, 1e-4) << GetParam().what;
}

Routine WaitSeconds(float seconds, bool& done) {
  co_await platform::WaitForSeconds(seconds);
  done = true;
}
Routine WaitRealtime(float seconds, bool& done) {
  co_await platform::WaitForSecondsRealtime(seconds);
  done = true;
}
Routine WaitFrames(bool& done) {
  for (;;) co_await platform::NextFrame();
  done = true;
}
Routine WaitFor(bool& flag) {
  co_await platform::WaitUntil([&flag] { return flag; });
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfWait, Resting,
    ::testing::Values(
        Case{"nothing at all", [](World&, Host&, bool&) {}, kNothingDue},
        Case{"a routine waiting 1.5 s", [](World&, Host& h, bool& f) { h.StartRoutine(WaitSeconds(1.5f, f)); }, 1.5},
        Case{"a routine waiting 2 s of real time",
             [](World&, Host& h, bool& f) { h.StartRoutine(WaitRealtime(2.0f, f)); }, 2.0},
        Case{"a routine waiting 1 s of game time at half speed",
             [](World& w, Host& h, bool& f) {
               w.SetTimeScale(0.5f);
               h.StartRoutine(WaitSeconds(1.0f, f));
             },
             2.0},
        Case{"a routine waiting a frame", [](World&, Host& h, bool& f) { h.StartRoutine(WaitFrames(f)); }, 0.0},
        Case{"a routine waiting on a condition (it waits on the world)",
             [](World&, Host& h, bool& f) { h.StartRoutine(WaitFor(f)); }, kNothingDue},
        Case{"a tween running",
             [](World&, Host& h, bool&) { platform::TweenLocalPosition(h.GetNode(), {10, 0}, 1.0f); }, 0.0},
        Case{"a tween delayed 0.75 s",
             [](World&, Host& h, bool&) { platform::TweenLocalPosition(h.GetNode(), {10, 0}, 1.0f).SetDelay(0.75f); },
             0.75},
        Case{"a killed tween", [](World&, Host& h, bool&) { platform::TweenLocalPosition(h.GetNode(), {10, 0}, 1.0f).Kill(); },
             kNothingDue},
        Case{"input waiting",
             [](World& w, Host&, bool&) { w.PushInput({platform::InputEvent::Kind::PointerDown, {5, 5}}); }, 0.0},
        Case{"a component just made, its Start waiting",
             [](World&, Host& h, bool&) { h.GetNode().CreateChild("T").AddComponent<Timed>().due = 0.25; }, 0.0},
        Case{"the nearest of several",
             [](World&, Host& h, bool& f) {
               h.StartRoutine(WaitSeconds(3.0f, f));
               platform::TweenLocalPosition(h.GetNode(), {10, 0}, 1.0f).SetDelay(1.25f);
             },
             1.25}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

// A component made in this frame has not started: the world is due at once, and the component
// with a timer counts only once it runs.
TEST(Resting, AComponentTimerCountsOnceItHasStarted) {
  World world;
  Node& node = world.CreateRoot("Host");
  node.AddComponent<Timed>().due = 0.25;
  EXPECT_EQ(world.SecondsUntilDue(), 0.0) << "its Start is waiting";
  world.Tick(kFrame);
  EXPECT_NEAR(world.SecondsUntilDue(), 0.25, 1e-9);
  node.SetActive(false);
  EXPECT_GE(world.SecondsUntilDue(), kNothingDue) << "an inactive component has no Update";
}

// One step as long as the wait, as the loop takes after resting, resumes the routine in that step.
TEST(Resting, AStepAsLongAsTheWaitBringsTheTimedThingAbout) {
  World world;
  Node& node = world.CreateRoot("Host");
  Host& host = node.AddComponent<Host>();
  world.Tick(kFrame);
  bool done = false;
  host.StartRoutine(WaitSeconds(1.5f, done));
  world.Tick(0.5f);
  const double due = world.SecondsUntilDue();
  EXPECT_NEAR(due, 1.0, 1e-4);
  world.Tick(static_cast<float>(due));
  EXPECT_TRUE(done) << "a rest as long as the wait must not leave the routine a frame late";
  EXPECT_GE(world.SecondsUntilDue(), kNothingDue);
}

}  // namespace
