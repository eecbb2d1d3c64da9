// Whole scripted games through GameHarness: each exercise opened with its tutorial unseen and
// played to its end as the tutorial and then the exercise ask (taps on the cells the hand points
// at, tiles dragged to their fields, the group's tile dropped until the line is full). Reports the
// wall time of one game and the simulated frames per second (every frame is 1/60 s of game time,
// logic and draw list both).
//
//   cmake --build build-bench --target game_script_bench && build-bench/bench/game_script_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/game_scenes.h"
#include "testing/game_harness.h"

namespace {

using game_bench::Player;
using game_bench::ScreenCase;

// One game per process: the long-lived controllers start once.
struct Game {
  GameHarness harness;
  Player player{harness.World(), [this] { harness.RunFrames(1); }};
  Game() { harness.Boot(); }
};
Game& TheGame() {
  static Game game;
  return game;
}

void BM_ScriptedGame(benchmark::State& state, ScreenCase c) {
  Player& p = TheGame().player;
  long long frames = 0;
  long long games = 0;
  for (auto _ : state) {
    const long long before = p.FramesRun();
    p.Open(c, false);
    if (!game_bench::PlayToEnd(p, c, 20000)) {
      state.SkipWithError("the scripted game did not reach its end");
      break;
    }
    frames += p.FramesRun() - before;
    ++games;
  }
  state.counters["frames_per_game"] = games ? static_cast<double>(frames) / static_cast<double>(games) : 0.0;
  state.counters["sim_frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["sim_speedup"] = benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}

const bool registered = [] {
  for (const ScreenCase& c : game_bench::Screens()) {
    if (c.kind == game_bench::Kind::Menu) continue;
    benchmark::RegisterBenchmark((std::string("BM_ScriptedGame/") + c.label).c_str(), BM_ScriptedGame, c)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
