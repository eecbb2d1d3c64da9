// Heap allocations of the game's frames, on every screen, counted by a replaced operator new:
//   - at rest: opened with every tutorial seen, four seconds to settle, then 600 frames (logic and
//     draw list). A frame counts as at rest when nothing is dragged and no tween or routine was
//     started in it (the running counts did not grow, and no allocation came from starting one);
//     the others (the owl's blinks and tilts on the menu) are counted apart.
//   - animating: the busy state and script of game_frame_bench (the tutorial hand moving, tiles
//     dragged and flying back, the lines stepped, the menu's settings panel opening and closing),
//     one round of the script (240 frames) to warm up, then 2,000 frames, every one counted, the
//     frames that start tweens and routines included.
// Any allocation in a counted frame fails the run: the screen is named on stderr and the program
// exits with 1. GAME_BENCH_TRACE=1 prints the call stack of each failing frame's first allocation.
//
//   cmake --build build-bench --target game_alloc_bench && build-bench/bench/game_alloc_bench
#include <benchmark/benchmark.h>

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/harness_game.h"
#include "platform/routine_scheduler.h"
#include "platform/tween_engine.h"

namespace {
// While a measured frame runs: whether an allocation came from starting a tween or a routine
// (read off the call stack; the program is linked with -rdynamic so that the names are there).
bool g_watching = false;
bool g_startedMotion = false;
// With GAME_BENCH_TRACE set, the call stack of a frame's first allocation, printed when the frame
// turns out to be at rest.
bool g_trace = false;
std::string g_firstStack;
// Allocations made by the harness's recording doubles (every sound and phrase written into their
// logs, for tests to read): not the game's, counted apart while animating.
long long g_harnessAllocations = 0;

bool ByHarnessRecorder(const char* symbol) {
  return std::strstr(symbol, "15RecordingSpeech") || std::strstr(symbol, "14RecordingAudio");
}

bool StartsMotion(const char* symbol) {
  static const char* const starters[] = {"11TweenEngine3Add", "8platform5TweenC", "8platform8SequenceC",
                                         "5Tween10OnComplete", "16RoutineScheduler5Start",
                                         "7Routine12promise_type", "9Component12StartRoutine"};
  for (const char* s : starters)
    if (std::strstr(symbol, s)) return true;
  return false;
}

void Watch() {
  if (!g_watching) return;
  g_watching = false;  // backtrace_symbols allocates with malloc, never through here, but be sure
  void* frames[48];
  const int n = backtrace(frames, 48);
  if (char** symbols = backtrace_symbols(frames, n)) {
    bool harness = false;
    for (int i = 0; i < n && i < 8 && !harness; ++i) harness = ByHarnessRecorder(symbols[i]);
    if (harness) ++g_harnessAllocations;
    for (int i = 0; i < n && !g_startedMotion && !harness; ++i) g_startedMotion = StartsMotion(symbols[i]);
    if (g_trace && g_firstStack.empty() && !harness)
      for (int i = 1; i < n && i < 24; ++i) (g_firstStack += symbols[i]) += '\n';
    std::free(symbols);
  }
  g_watching = true;
}
}  // namespace


namespace {

using game_bench::Player;
using game_bench::ScreenCase;

constexpr int kFrames = 600;

std::vector<std::string> g_failures;

void BM_AllocationsAtRest(benchmark::State& state, ScreenCase c) {
  game_bench::HarnessGame& game = game_bench::TheHarnessGame();
  Player& p = game.player;
  platform::World& world = game.harness.World();
  long long restFrames = 0, restAllocations = 0, restFramesAllocating = 0;
  long long startingFrames = 0, startingAllocations = 0;
  for (auto _ : state) {
    game_bench::EnterRest(p, c);
    for (int i = 0; i < kFrames; ++i) {
      const int tweens = world.Tweens().RunningCount();
      const int routines = world.Routines().RunningCount();
      const long long before = g_allocations.load(std::memory_order_relaxed);
      g_startedMotion = false;
      g_firstStack.clear();
      g_watching = true;
      p.Frames(1);
      g_watching = false;
      const long long made = g_allocations.load(std::memory_order_relaxed) - before;
      const bool started = g_startedMotion || world.Tweens().RunningCount() > tweens ||
                           world.Routines().RunningCount() > routines;
      if (started) {
        ++startingFrames;
        startingAllocations += made;
      } else {
        ++restFrames;
        restAllocations += made;
        if (made) ++restFramesAllocating;
        if (made && g_trace) std::fprintf(stderr, "%s: %lld allocations at rest, the first from:\n%s\n", c.label, made, g_firstStack.c_str());
      }
    }
  }
  state.counters["allocs_per_rest_frame"] = restFrames ? static_cast<double>(restAllocations) / static_cast<double>(restFrames) : 0.0;
  state.counters["rest_frames"] = static_cast<double>(restFrames);
  state.counters["rest_frames_allocating"] = static_cast<double>(restFramesAllocating);
  state.counters["frames_starting_motion"] = static_cast<double>(startingFrames);
  state.counters["allocs_in_those"] = static_cast<double>(startingAllocations);
  if (restAllocations) {
    g_failures.push_back(std::string(c.label) + ": " + std::to_string(restAllocations) + " allocations in " +
                         std::to_string(restFramesAllocating) + " of " + std::to_string(restFrames) + " frames at rest");
  }
}

constexpr int kWarmUpFrames = 240;  // one round of the busy script
constexpr int kBusyFrames = 2000;

void BM_AllocationsAnimating(benchmark::State& state, ScreenCase c) {
  game_bench::HarnessGame& game = game_bench::TheHarnessGame();
  Player& p = game.player;
  long long allocations = 0, framesAllocating = 0, framesStarting = 0, harness = 0;
  // The harness keeps every log line for tests to read; the game does not (nor does this count).
  p.World().GetLog().SetKeep(false);
  for (auto _ : state) {
    if (!game_bench::EnterBusy(p, c)) {
      state.SkipWithError("the screen did not reach its busy state");
      g_failures.push_back(std::string(c.label) + ": the busy state was not reached");
      return;
    }
    game_bench::BusyScript script(c);
    for (long long i = 0; i < kWarmUpFrames + kBusyFrames; ++i) {
      script.BeforeFrame(p, i);
      const bool counted = i >= kWarmUpFrames;
      const long long before = g_allocations.load(std::memory_order_relaxed);
      const long long harnessBefore = g_harnessAllocations;
      g_startedMotion = false;
      g_firstStack.clear();
      g_watching = counted;
      p.Frames(1);
      g_watching = false;
      if (!counted) continue;
      const long long byHarness = g_harnessAllocations - harnessBefore;
      const long long made = g_allocations.load(std::memory_order_relaxed) - before - byHarness;
      harness += byHarness;
      framesStarting += g_startedMotion;
      allocations += made;
      if (made) ++framesAllocating;
      if (made && g_trace) std::fprintf(stderr, "%s: %lld allocations animating, the first from:\n%s\n", c.label, made, g_firstStack.c_str());
    }
  }
  state.counters["frames"] = kBusyFrames;
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
  state.counters["allocs"] = static_cast<double>(allocations);
  state.counters["in_frames_starting_motion"] = static_cast<double>(framesStarting);
  state.counters["by_harness_recorders"] = static_cast<double>(harness);
  if (allocations) {
    g_failures.push_back(std::string(c.label) + ": " + std::to_string(allocations) + " allocations in " +
                         std::to_string(framesAllocating) + " of " + std::to_string(kBusyFrames) + " frames animating");
  }
}

const bool registered = [] {
  for (const ScreenCase& c : game_bench::Screens())
    benchmark::RegisterBenchmark((std::string("BM_AllocationsAtRest/") + c.label).c_str(), BM_AllocationsAtRest, c)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  for (const ScreenCase& c : game_bench::Screens())
    benchmark::RegisterBenchmark((std::string("BM_AllocationsAnimating/") + c.label).c_str(), BM_AllocationsAnimating, c)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return true;
}();

}  // namespace

int main(int argc, char** argv) {
  g_trace = std::getenv("GAME_BENCH_TRACE") != nullptr;
  g_onAllocation = &Watch;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_failures.empty()) {
    std::fprintf(stderr, "\nFAILED: frames allocate from the heap\n");
    for (const std::string& f : g_failures) std::fprintf(stderr, "  %s\n", f.c_str());
    return 1;
  }
  std::fprintf(stderr, "\nNo allocation in any frame at rest or animating.\n");
  return 0;
}
