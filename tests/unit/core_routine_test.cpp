// Routines: the order of their steps, the four waits, waiting on another routine, stopping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/routine_scheduler.h"
#include "platform/world.h"

namespace {

using platform::Component;
using platform::NextFrame;
using platform::Node;
using platform::Routine;
using platform::RoutineHandle;
using platform::WaitForSeconds;
using platform::WaitForSecondsRealtime;
using platform::WaitUntil;
using platform::World;

constexpr float kFrame = 1.0f / 60.0f;

struct Host : Component {};

// Everything here starts at frame 0, since the fixture never ticks the world itself: what a body
// does inside StartRoutine is marked "@0", and the first call of Frames(1) makes "@1". The
// members' order matters, because node and host are references into world and steps must still
// exist while the world is torn down.
class Routines : public ::testing::Test {
 protected:
  std::vector<std::string> steps;  // outlives the world
  World world;
  Node& node = world.CreateRoot("Host");
  Host& host = node.AddComponent<Host>();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  // The frame (counted from 1) in which `what` was first recorded, as "what@frame" entries.
  void Mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(world.FrameCount())); }
};

TEST_F(Routines, TheBodyRunsInsideStartRoutineUpToItsFirstWait) {
  auto body = [this]() -> Routine {
    Mark("a");
    co_await NextFrame();
    Mark("b");
    co_await NextFrame();
    Mark("c");
  };
  RoutineHandle h = host.StartRoutine(body());
  // No Tick has happened yet, so "a@0" can come only from inside StartRoutine.
  EXPECT_EQ(steps, (std::vector<std::string>{"a@0"}));
  EXPECT_TRUE(h.Running());
  // The body ends in frame 2; the third frame is there to show that nothing more is marked after
  // that.
  Frames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"a@0", "b@1", "c@2"}));
  EXPECT_FALSE(h.Running());
}

TEST_F(Routines, AWaitNeverResumesInTheFrameItBeganEvenForZeroSeconds) {
  // A coroutine lambda's captures live in the lambda object, so each one outlives its routine.
  auto inner = [this]() -> Routine {
    Mark("inner start");
    co_await WaitForSeconds(0.0f);
    Mark("inner end");
  };
  auto outer = [this, &inner]() -> Routine {
    co_await NextFrame();
    Mark("outer");
    // Started during step 2: its zero-second wait must not end in this same walk.
    host.StartRoutine(inner());
    // The condition is true from the beginning, yet it may not end the wait in frame 1, where the
    // wait began. In frame 2 the older outer routine goes first, so "until" comes before "inner
    // end".
    co_await WaitUntil([] { return true; });
    Mark("until");
  };
  host.StartRoutine(outer());
  Frames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"outer@1", "inner start@1", "until@2", "inner end@2"}));
}

struct WaitCase {
  const char* name;
  float timeScale;
  bool realtime;
  float seconds;
  int expectedFrame;  // frames of 1/60 s after the start at which the routine resumes
};

class WaitTimes : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTimes, ResumeInTheFirstFrameWhoseClockHasPassedTheWait) {
  const WaitCase c = GetParam();
  world.SetTimeScale(c.timeScale);
  // Frame numbers start at 0, so -1 can't be mistaken for a frame in which the body resumed.
  int resumedAt = -1;
  auto body = [&]() -> Routine {
    if (c.realtime)
      co_await WaitForSecondsRealtime(c.seconds);
    else
      co_await WaitForSeconds(c.seconds);
    resumedAt = static_cast<int>(world.FrameCount());
  };
  host.StartRoutine(body());
  // Stopping one frame short and then running one more pins the resume from both sides. At half
  // speed a frame adds 1/120 s of game time: after 59 frames about 0.492 s have passed and the 0.5
  // s wait still holds, and the 60th ends it.
  Frames(c.expectedFrame - 1);
  EXPECT_EQ(resumedAt, -1) << "resumed a frame early";
  Frames(1);
  EXPECT_EQ(resumedAt, c.expectedFrame);
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// With the time scale at 0 the realtime wait must still end: 60 frames of 1/60 s make its 1 s.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTimes,
    ::testing::Values(WaitCase{"ScaledHalfSecond", 1.0f, false, 0.5f, 30},      // 30 × 1/60 make 0.5 s
                      WaitCase{"ScaledAtHalfSpeed", 0.5f, false, 0.5f, 60},     // game time runs slow
                      WaitCase{"ScaledAtDoubleSpeed", 2.0f, false, 0.5f, 15},
                      WaitCase{"RealtimeAtHalfSpeed", 0.5f, true, 0.4f, 24},    // the clock on the wall
                      WaitCase{"RealtimeAtDoubleSpeed", 2.0f, true, 0.4f, 24},
                      WaitCase{"RealtimeWhilePaused", 0.0f, true, 1.0f, 60}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

TEST_F(Routines, AScaledWaitNeverEndsWhileTheGameIsPaused) {
  world.SetTimeScale(0.0f);
  bool resumed = false;
  auto body = [&]() -> Routine {
    co_await WaitForSeconds(0.1f);
    resumed = true;
  };
  host.StartRoutine(body());
  // Ten seconds of frames against a wait of 0.1 s: with a time scale of 0 none of them adds any
  // game time.
  Frames(600);
  EXPECT_FALSE(resumed);
}

TEST_F(Routines, WaitUntilTestsItsConditionOncePerFrame) {
  int tests = 0;
  bool ready = false;
  auto body = [&]() -> Routine {
    co_await WaitUntil([&] {
      ++tests;
      return ready;
    });
    Mark("done");
  };
  host.StartRoutine(body());
  Frames(3);
  // Three frames give three tests, so StartRoutine itself does not test the condition; a test
  // there would make four.
  EXPECT_EQ(tests, 3);
  ready = true;
  Frames(1);
  // The test that finds the condition true is also the one that resumes the body, hence "done@4"
  // with no extra frame between.
  EXPECT_EQ(tests, 4);
  EXPECT_EQ(steps, (std::vector<std::string>{"done@4"}));
}

TEST_F(Routines, AwaitingAnotherRoutineWaitsUntilItHasFinished) {
  auto child = [this]() -> Routine {
    Mark("child");
    co_await NextFrame();
    co_await NextFrame();
    Mark("child end");
  };
  // The child is captured by value, so the copy whose captures the child routine uses lives inside
  // parent, which lasts until the end of the test.
  auto parent = [this, child]() -> Routine {
    Mark("parent");
    co_await host.StartRoutine(child());
    Mark("parent end");
  };
  host.StartRoutine(parent());
  Frames(4);
  // The child runs up to its first wait inside the parent's co_await line, so both are marked at
  // frame 0. It ends in frame 2, and the parent goes on one frame later, in frame 3.
  EXPECT_EQ(steps, (std::vector<std::string>{"parent@0", "child@0", "child end@2", "parent end@3"}));
}

TEST_F(Routines, AwaitingARoutineThatAlreadyFinishedDoesNotWait) {
  auto quick = [this]() -> Routine {
    Mark("quick");
    co_return;
  };
  auto parent = [this, quick]() -> Routine {
    // The quick routine is over before StartRoutine returns its handle, so awaiting that handle
    // must not suspend: both marks are at frame 0 and no frame is ever run.
    co_await host.StartRoutine(quick());
    Mark("parent");
  };
  host.StartRoutine(parent());
  EXPECT_EQ(steps, (std::vector<std::string>{"quick@0", "parent@0"}));
}

TEST_F(Routines, StoppingAHandleEndsTheRoutineBeforeItsNextStep) {
  auto body = [this]() -> Routine {
    for (;;) {
      Mark("tick");
      co_await NextFrame();
    }
  };
  RoutineHandle h = host.StartRoutine(body());
  Frames(2);
  host.StopRoutine(h);
  EXPECT_FALSE(h.Running());
  Frames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"tick@0", "tick@1", "tick@2"}));
  // A stopped routine must also leave the scheduler's count, not merely stay silent.
  EXPECT_EQ(world.Routines().RunningCount(), 0);
}

TEST_F(Routines, ARoutineThatStopsItselfRunsOnlyToItsNextWait) {
  RoutineHandle self;
  auto body = [&]() -> Routine {
    // This wait is needed: during StartRoutine self is still an empty handle, and it is assigned
    // only once the call has returned. From frame 1 on it names this very routine.
    co_await NextFrame();
    host.StopRoutine(self);
    Mark("after stop");
    co_await NextFrame();
    Mark("never");
  };
  self = host.StartRoutine(body());
  Frames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"after stop@1"}));
  EXPECT_FALSE(self.Running());
}

struct StopCase {
  const char* name;
  void (*stop)(Node& node);
};

class RoutineStops : public Routines, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStops, TheOwnersRoutinesStopAndNeverResume) {
  Node& child = node.CreateChild("Child");
  Host& owner = child.AddComponent<Host>();
  int ticks = 0;
  auto body = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  RoutineHandle h = owner.StartRoutine(body());
  Frames(1);
  // The first letter of the case's name picks the node: 'P' for the parent, anything else for the
  // child that owns the routine. Renaming a case can therefore change what it tests.
  GetParam().stop(GetParam().name[0] == 'P' ? node : child);
  Frames(3);
  // One tick inside StartRoutine and one in frame 1; the three frames after the stop add none. The
  // handle can still be asked even when its owner has been destroyed.
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(h.Running());
}

INSTANTIATE_TEST_SUITE_P(
    Owners, RoutineStops,
    ::testing::Values(StopCase{"NodeDeactivated", [](Node& n) { n.SetActive(false); }},
                      StopCase{"ParentDeactivated", [](Node& n) { n.SetActive(false); }},
                      StopCase{"NodeDestroyed", [](Node& n) { n.Destroy(); }},
                      StopCase{"ParentDestroyed", [](Node& n) { n.Destroy(); }}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST_F(Routines, ADisabledComponentKeepsItsRoutinesRunning) {
  int ticks = 0;
  auto body = [&]() -> Routine {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  };
  host.StartRoutine(body());
  host.SetEnabled(false);
  Frames(2);
  // One tick at the start and one in each of two frames: disabling the component, unlike
  // deactivating its node, stops nothing.
  EXPECT_EQ(ticks, 3);
}

TEST_F(Routines, StartingOnAnInactiveNodeRunsNothing) {
  node.SetActive(false);
  bool ran = false;
  auto body = [&]() -> Routine {
    ran = true;
    co_return;
  };
  // The body must not run even up to its first wait, and the handle that comes back is one that
  // isn't running.
  RoutineHandle h = host.StartRoutine(body());
  EXPECT_FALSE(ran);
  EXPECT_FALSE(h.Running());
}

TEST_F(Routines, DestroyingTheWorldWithRoutinesWaitingEndsThemCleanly) {
  // A world of its own, so that it can be destroyed in the middle of the test; the fixture's world
  // goes only after the test body has returned.
  auto w = std::make_unique<World>();
  auto& h = w->CreateRoot("X").AddComponent<Host>();
  auto body = []() -> Routine {
    std::vector<int> held(100, 1);  // a local that must be released with the frame
    co_await WaitForSeconds(100.0f);
  };
  h.StartRoutine(body());
  w.reset();  // AddressSanitizer reports a leak or a use after free if the frame is mishandled
}

}  // namespace
