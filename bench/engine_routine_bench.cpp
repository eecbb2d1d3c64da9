// Resuming a waiting routine against calling a std::function, per call, in the same run; and the
// heap allocations of a frame in which routines only wait and resume (there should be none).
//
//   cmake --build build --target engine_routine_bench && build/bench/engine_routine_bench
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/routine.h"
#include "platform/world.h"

#include "bench/allocation_counter.h"

namespace {

constexpr int kCount = 1000;
constexpr float kFrame = 1.0f / 60.0f;

struct Host : platform::Component {};

platform::Routine Ticker(long long* counter) {
  for (;;) {
    ++*counter;
    co_await platform::NextFrame();
  }
}

// Each iteration is one frame in which 1,000 routines resume once; the frame's other passes have
// nothing to do, so the time per item is the cost of one resume.
void BM_ResumeWaitingRoutine(benchmark::State& state) {
  platform::World world;
  Host& host = world.CreateRoot("Host").AddComponent<Host>();
  long long counter = 0;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) host.StartRoutine(Ticker(&counter));
  for (int i = 0; i < 10; ++i) world.Tick(kFrame);
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    world.Tick(kFrame);
    ++frames;
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(static_cast<long long>(state.iterations()) * count);
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_ResumeWaitingRoutine)->Arg(100)->Arg(1000);

void BM_CallStdFunction(benchmark::State& state) {
  long long counter = 0;
  std::vector<std::function<void()>> calls;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) calls.emplace_back([&counter] { ++counter; });
  for (auto _ : state) {
    for (auto& f : calls) f();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(static_cast<long long>(state.iterations()) * count);
}
BENCHMARK(BM_CallStdFunction)->Arg(100)->Arg(1000);

// Routines waiting on real and scaled seconds that never come due: the cost of checking a wait.
platform::Routine Sleeper(bool real) {
  for (;;) {
    if (real)
      co_await platform::WaitForSecondsRealtime(1e9f);
    else
      co_await platform::WaitForSeconds(1e9f);
  }
}

void BM_CheckSleepingRoutines(benchmark::State& state) {
  platform::World world;
  Host& host = world.CreateRoot("Host").AddComponent<Host>();
  for (int i = 0; i < kCount; ++i) host.StartRoutine(Sleeper(i % 2 == 0));
  world.Tick(kFrame);
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    world.Tick(kFrame);
    ++frames;
  }
  state.SetItemsProcessed(static_cast<long long>(state.iterations()) * kCount);
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_CheckSleepingRoutines);

// Raising an event with a few listeners (a scroll view's change heard by a line and its binder).
void BM_RaiseEventWithThreeListeners(benchmark::State& state) {
  struct Listener {
    long long seen = 0;
    void Heard(float v) { seen += static_cast<long long>(v); }
  } a, b, c;
  platform::Event<float> changed;
  changed.Subscribe(&a, &Listener::Heard);
  changed.Subscribe(&b, &Listener::Heard);
  changed.Subscribe(&c, &Listener::Heard);
  const long long before = g_allocations.load();
  for (auto _ : state) changed.Raise(1.0f);
  benchmark::DoNotOptimize(a.seen + b.seen + c.seen);
  state.counters["allocs_per_raise"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaiseEventWithThreeListeners);

// The frame around the routines, with none of them: what the figures above include besides them.
void BM_EmptyFrame(benchmark::State& state) {
  platform::World world;
  world.CreateRoot("Host").AddComponent<Host>();
  world.Tick(kFrame);
  for (auto _ : state) world.Tick(kFrame);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
