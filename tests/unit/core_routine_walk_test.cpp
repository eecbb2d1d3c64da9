// Routines and the scheduler's walk: routines left waiting on each other when the world goes, and
// routines started while the walk runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/routine_scheduler.h"
#include "platform/world.h"

namespace {

using platform::Component;
using platform::NextFrame;
using platform::Routine;
using platform::RoutineHandle;
using platform::RoutineState;
using platform::WaitForSeconds;
using platform::WaitForSecondsRealtime;
using platform::WaitUntil;
using platform::World;

constexpr float kFrame = 1.0f / 60.0f;

struct Host : Component {};

// Counts the routine frames whose locals have been destroyed.
struct Local {
  int* gone;
  ~Local() { ++*gone; }
};

// Waits on the next routine of the ring, by awaiting it ('A') or by a condition that holds its
// handle ('U').
Routine WaitOnNext(const std::vector<RoutineHandle>* ring, size_t index, char how, int* localsGone) {
  Local local{localsGone};
  co_await NextFrame();
  const RoutineHandle next = (*ring)[(index + 1) % ring->size()];
  if (how == 'A') {
    co_await next;
  } else {
    // A named condition: a closure made inside the co_await expression is a temporary of the
    // suspended expression, which this compiler does not destroy soundly with the frame.
    auto ended = [next] { return !next.Running(); };
    co_await WaitUntil(ended);
  }
}

struct RingCase {
  const char* name;
  const char* how;  // one letter per routine of the ring
};

class RoutinesWaitingOnEachOther : public testing::TestWithParam<RingCase> {};

TEST_P(RoutinesWaitingOnEachOther, EndWithTheWorldAndLeaveNothingBehind) {
  const std::string how = GetParam().how;
  std::vector<RoutineHandle> ring(how.size());
  std::vector<std::weak_ptr<RoutineState>> states;
  int localsGone = 0;
  {
    auto world = std::make_unique<World>();
    Host& host = world->CreateRoot("X").AddComponent<Host>();
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = host.StartRoutine(WaitOnNext(&ring, i, how[i], &localsGone));
    for (int f = 0; f < 3; ++f) world->Tick(kFrame);
    for (const RoutineHandle& h : ring) {
      EXPECT_TRUE(h.Running()) << "none of them can go on";
      states.push_back(h.State());
    }
    EXPECT_EQ(localsGone, 0);
    world.reset();
  }
  EXPECT_EQ(localsGone, static_cast<int>(ring.size())) << "every frame is destroyed with the world";
  for (const RoutineHandle& h : ring) EXPECT_FALSE(h.Running());
  ring.clear();
  // LeakSanitizer reports the same in the sanitised build.
  for (size_t i = 0; i < states.size(); ++i) EXPECT_TRUE(states[i].expired()) << "routine " << i << " kept alive";
}

INSTANTIATE_TEST_SUITE_P(Rings, RoutinesWaitingOnEachOther,
                         testing::Values(RingCase{"TwoAwaitingEachOther", "AA"},
                                         RingCase{"TwoWaitingUntilTheOtherEnds", "UU"},
                                         RingCase{"ThreeInAMixedRing", "AUA"}),
                         [](const testing::TestParamInfo<RingCase>& info) { return info.param.name; });

// --- routines started while the walk runs ---

class RoutinesStartedDuringTheWalk : public testing::Test {
 protected:
  std::vector<std::string> steps;  // outlives the world
  World world;
  Host& host = world.CreateRoot("Host").AddComponent<Host>();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(kFrame);
  }
  void Mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(world.FrameCount())); }
  // Marks its name each time it runs, for ever; on frame `spawnFrame` it first calls `spawn`.
  Routine Ticker(std::string name, long long spawnFrame = -1, std::function<void()> spawn = {}) {
    for (;;) {
      Mark(name);
      if (world.FrameCount() == spawnFrame && spawn) spawn();
      co_await NextFrame();
    }
  }
  Routine Quick(std::string name) {
    Mark(name);
    co_return;
  }
  // Records its index each time it resumes (not in the run inside its start).
  Routine Counter(std::vector<int>* order, int index) {
    for (;;) {
      co_await NextFrame();
      order->push_back(index);
    }
  }
};

TEST_F(RoutinesStartedDuringTheWalk, FirstResumeInTheNextFrameInCreationOrder) {
  RoutineHandle stoppedBeforeTheWalkEnds;
  host.StartRoutine(Ticker("r0"));
  host.StartRoutine(Ticker("r1", 2, [&] {
    host.StartRoutine(Ticker("s1"));
    stoppedBeforeTheWalkEnds = host.StartRoutine(Ticker("s2"));
    host.StartRoutine(Quick("quick"));  // ends inside its start: never listed
  }));
  host.StartRoutine(Ticker("r2", 2, [&] {
    host.StopRoutine(stoppedBeforeTheWalkEnds);
    host.StartRoutine(Ticker("s3"));
  }));
  // A condition tested during the walk may start routines too.
  auto waiter = [this]() -> Routine {
    co_await WaitUntil([this] {
      if (world.FrameCount() == 2) host.StartRoutine(Ticker("s4"));
      return false;
    });
  };
  host.StartRoutine(waiter());
  Frames(1);
  steps.clear();
  Frames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{
                       // Frame 2: each one started runs up to its first wait inside its start.
                       "r0@2", "r1@2", "s1@2", "s2@2", "quick@2", "r2@2", "s3@2", "s4@2",
                       // Then they resume after the older ones, in the order they were made.
                       "r0@3", "r1@3", "r2@3", "s1@3", "s3@3", "s4@3",  //
                       "r0@4", "r1@4", "r2@4", "s1@4", "s3@4", "s4@4"}));
  EXPECT_FALSE(stoppedBeforeTheWalkEnds.Running());
  EXPECT_EQ(world.Routines().RunningCount(), 7);
}

TEST_F(RoutinesStartedDuringTheWalk, ManyStartedByOneBodyAllResumeInCreationOrder) {
  constexpr int kMany = 300;  // enough to move any list they might be put in
  std::vector<int> order;
  std::vector<RoutineHandle> made;
  host.StartRoutine(Counter(&order, -1));
  host.StartRoutine(Ticker("spawner", 1, [&] {
    for (int i = 0; i < kMany; ++i) made.push_back(host.StartRoutine(Counter(&order, i)));
  }));
  host.StartRoutine(Counter(&order, -2));
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{-1, -2})) << "none of the new ones resumed in the frame it was made";
  for (int f = 0; f < 2; ++f) {
    order.clear();
    Frames(1);
    std::vector<int> expected(kMany);
    std::iota(expected.begin(), expected.end(), 0);
    expected.insert(expected.begin(), {-1, -2});
    EXPECT_EQ(order, expected) << "frame " << world.FrameCount();
  }
  // Stopping some of them by their handles stops exactly those.
  for (int i = 0; i < kMany; i += 2) host.StopRoutine(made[static_cast<size_t>(i)]);
  order.clear();
  Frames(1);
  std::vector<int> odd{-1, -2};
  for (int i = 1; i < kMany; i += 2) odd.push_back(i);
  EXPECT_EQ(order, odd);
}

// --- a body that starts a routine, then waits one frame ---

struct StartedInsideCase {
  const char* name;
  char wait;             // the started routine's first wait: see Inner
  long long spawnFrame;  // 0: inside the starter's own start; else during that frame's walk
  int resumesAfter;      // frames after its start in which the started routine goes on; 0: never
};

class ABodyThatStartsARoutine : public RoutinesStartedDuringTheWalk,
                                public testing::WithParamInterface<StartedInsideCase> {
 protected:
  Routine Inner(char wait, RoutineHandle forever) {
    switch (wait) {
      case 'S':
        co_await WaitForSeconds(0.1f);  // six frames of 1/60 s
        break;
      case 'R':
        co_await WaitForSecondsRealtime(0.1f);
        break;
      case 'U':
        co_await WaitUntil([] { return true; });
        break;
      case 'O':
        co_await forever;
        break;
      case 'F':
        co_await NextFrame();
        break;
      default:
        co_return;  // ends inside its start
    }
    Mark("inner");
  }
};

TEST_P(ABodyThatStartsARoutine, KeepsItsOwnOneFrameWaitAndTheStartedOneKeepsItsWait) {
  const StartedInsideCase& c = GetParam();
  RoutineHandle forever = host.StartRoutine(Ticker("forever"));
  host.StartRoutine(Ticker("outer", c.spawnFrame, [&] { host.StartRoutine(Inner(c.wait, forever)); }));
  constexpr int kFrames = 9;
  Frames(kFrames);
  std::vector<std::string> expected;
  for (long long f = 0; f <= kFrames; ++f) {
    expected.push_back("forever@" + std::to_string(f));
    expected.push_back("outer@" + std::to_string(f));
    if (c.resumesAfter > 0 && f == c.spawnFrame + c.resumesAfter) expected.push_back("inner@" + std::to_string(f));
  }
  EXPECT_EQ(steps, expected);
}

INSTANTIATE_TEST_SUITE_P(Waits, ABodyThatStartsARoutine,
                         testing::Values(StartedInsideCase{"SecondsDuringTheWalk", 'S', 2, 6},
                                         StartedInsideCase{"RealSecondsDuringTheWalk", 'R', 2, 6},
                                         StartedInsideCase{"ConditionDuringTheWalk", 'U', 2, 1},
                                         StartedInsideCase{"AnotherRoutineDuringTheWalk", 'O', 2, 0},
                                         StartedInsideCase{"EndingAtOnceDuringTheWalk", 'E', 2, 0},
                                         StartedInsideCase{"NextFrameDuringTheWalk", 'F', 2, 1},
                                         StartedInsideCase{"SecondsInsideItsStart", 'S', 0, 6},
                                         StartedInsideCase{"ConditionInsideItsStart", 'U', 0, 1},
                                         StartedInsideCase{"EndingAtOnceInsideItsStart", 'E', 0, 0}),
                         [](const testing::TestParamInfo<StartedInsideCase>& info) { return info.param.name; });

// One routine going from one kind of wait to another and back, each wait timed as if alone.
TEST_F(RoutinesStartedDuringTheWalk, ChangingTheKindOfWaitKeepsEachWaitsTiming) {
  bool open = false;
  auto body = [&]() -> Routine {
    co_await NextFrame();
    Mark("frame");
    co_await WaitForSeconds(0.1f);
    Mark("seconds");
    co_await NextFrame();
    Mark("frame");
    co_await WaitUntil([&] { return open; });
    Mark("until");
    co_await NextFrame();
    Mark("frame");
    co_await WaitForSecondsRealtime(0.05f);
    Mark("real");
    co_await NextFrame();
    Mark("frame");
  };
  RoutineHandle h = host.StartRoutine(body());
  Frames(10);
  open = true;  // tested from frame 11
  Frames(8);
  EXPECT_EQ(steps, (std::vector<std::string>{"frame@1", "seconds@7", "frame@8", "until@11", "frame@12", "real@15",
                                             "frame@16"}));
  EXPECT_FALSE(h.Running());
}

// A routine stopped while its body runs in the walk goes on to its next wait, then ends there; the
// routines after it in the list still resume in that frame.
struct StoppedInsideCase {
  const char* name;
  char how;  // 'H' its own handle, 'A' its host's StopAllRoutines, 'N' a routine it starts
};

class ARoutineStoppedWhileItsBodyRuns : public RoutinesStartedDuringTheWalk,
                                        public testing::WithParamInterface<StoppedInsideCase> {};

TEST_P(ARoutineStoppedWhileItsBodyRuns, EndsAtItsNextWaitAndTheWalkGoesOn) {
  Host& other = world.CreateRoot("Other").AddComponent<Host>();
  int localsGone = 0;
  RoutineHandle self;
  auto stopsSelf = [this, &self]() -> Routine {
    host.StopRoutine(self);
    co_return;
  };
  auto body = [&]() -> Routine {
    Local local{&localsGone};
    co_await NextFrame();
    switch (GetParam().how) {
      case 'H':
        host.StopRoutine(self);
        break;
      case 'A':
        host.StopAllRoutines();
        break;
      default:
        other.StartRoutine(stopsSelf());
        break;
    }
    Mark("after stop");
    EXPECT_EQ(localsGone, 0) << "the frame stays while its body runs";
    co_await NextFrame();
    Mark("never");
  };
  other.StartRoutine(Ticker("before"));
  self = host.StartRoutine(body());
  other.StartRoutine(Ticker("after"));
  steps.clear();
  Frames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"before@1", "after stop@1", "after@1", "before@2", "after@2", "before@3",
                                             "after@3"}));
  EXPECT_FALSE(self.Running());
  EXPECT_EQ(localsGone, 1);
  EXPECT_EQ(world.Routines().RunningCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, ARoutineStoppedWhileItsBodyRuns,
                         testing::Values(StoppedInsideCase{"ByItsOwnHandle", 'H'},
                                         StoppedInsideCase{"ByStoppingAllOfItsHost", 'A'},
                                         StoppedInsideCase{"ByARoutineItStarts", 'N'}),
                         [](const testing::TestParamInfo<StoppedInsideCase>& info) { return info.param.name; });

// A condition stops the routine the walk ran just before it: that routine's body is no longer on
// the stack, so its frame goes at once, as it does anywhere else.
TEST_F(RoutinesStartedDuringTheWalk, StoppingTheRoutineWalkedJustBeforeEndsItsFrameAtOnce) {
  int localsGone = 0;
  int goneRightAfterStop = -1;
  auto ticking = [&]() -> Routine {
    Local local{&localsGone};
    for (;;) co_await NextFrame();
  };
  RoutineHandle first = host.StartRoutine(ticking());
  auto stopper = [&]() -> Routine {
    co_await WaitUntil([&] {
      if (world.FrameCount() == 2) {
        host.StopRoutine(first);
        goneRightAfterStop = localsGone;
      }
      return false;
    });
  };
  host.StartRoutine(stopper());
  Frames(3);
  EXPECT_FALSE(first.Running());
  EXPECT_EQ(goneRightAfterStop, 1);
  EXPECT_EQ(localsGone, 1);
  EXPECT_EQ(world.Routines().RunningCount(), 1);
}

// Something whose end stops every routine of a host: the last copy lives in a routine's condition.
struct StopsHostWhenGone {
  explicit StopsHostWhenGone(Host* h) : host(h) {}
  StopsHostWhenGone(const StopsHostWhenGone&) = delete;
  StopsHostWhenGone& operator=(const StopsHostWhenGone&) = delete;
  ~StopsHostWhenGone() { host->StopAllRoutines(); }
  Host* host;
};

Routine WaitsHoldingTheLastCopy(std::shared_ptr<StopsHostWhenGone> guard) {
  auto never = [guard] { return false; };  // named first: see the ring's condition above
  guard.reset();
  co_await WaitUntil(never);
}

Routine Forever(int* resumed) {
  for (;;) {
    co_await NextFrame();
    ++*resumed;
  }
}

TEST(RoutineListCompaction, DroppingAConditionThatStopsOtherRoutinesFindsTheListWhole) {
  World world;
  Host& waiter = world.CreateRoot("waiter").AddComponent<Host>();
  Host& others = world.CreateRoot("others").AddComponent<Host>();
  world.Tick(kFrame);
  int resumed = 0;
  RoutineHandle first = others.StartRoutine(Forever(&resumed));
  RoutineHandle second = others.StartRoutine(Forever(&resumed));
  RoutineHandle holder = waiter.StartRoutine(WaitsHoldingTheLastCopy(std::make_shared<StopsHostWhenGone>(&others)));
  RoutineHandle third = others.StartRoutine(Forever(&resumed));
  world.Tick(kFrame);
  // The list closes up over the first routine while the holder's condition goes, and its end
  // stops the other host's routines in the middle of that.
  others.StopRoutine(first);
  waiter.StopRoutine(holder);
  world.Tick(kFrame);
  EXPECT_FALSE(second.Running());
  EXPECT_FALSE(third.Running());
  const int before = resumed;
  world.Tick(kFrame);
  world.Tick(kFrame);
  EXPECT_EQ(resumed, before);
  EXPECT_EQ(world.Routines().RunningCount(), 0);
}

}  // namespace
