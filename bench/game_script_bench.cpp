// Whole scripted games through GameHarness: each exercise opened with its tutorial unseen and
// played to its end as the tutorial and then the exercise ask (taps on the cells the hand points
// at, tiles dragged to their fields, the group's tile dropped until the line is full). Reports the
// wall time of one game and the simulated frames per second (every frame is 1/60 s of game time,
// logic and draw list both, as GameHarness::RunFrames runs them). BM_ScriptedGameLogicOnly plays
// the same games ticking the harness's world without building draw lists, to show what the
// drawing costs.
//
//   cmake --build build-bench --target game_script_bench && build-bench/bench/game_script_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/game_scenes.h"
#include "testing/game_harness.h"

namespace {

using game_bench::Player;
using game_bench::ScreenCase;

// One game per process: the long-lived controllers start once. `drawn` false: the frames tick
// the harness's world without building a draw list (logic only, for comparison).
struct Game {
  GameHarness harness;
  bool drawn = true;
  Player player{harness.World(), [this] {
                  if (drawn) harness.RunFrames(1);
                  else harness.World().Tick(game_bench::kFrame);
                }};
  Game() {
    harness.Boot();
    game_bench::SettleStartUp(player);
  }
};
Game& TheGame() {
  static Game game;
  return game;
}

void BM_ScriptedGame(benchmark::State& state, ScreenCase c, bool drawn) {
  TheGame().drawn = drawn;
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
    benchmark::RegisterBenchmark((std::string("BM_ScriptedGame/") + c.label).c_str(), BM_ScriptedGame, c, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  for (const ScreenCase& c : game_bench::Screens()) {
    if (c.kind == game_bench::Kind::Menu) continue;
    benchmark::RegisterBenchmark((std::string("BM_ScriptedGameLogicOnly/") + c.label).c_str(), BM_ScriptedGame, c,
                                 false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
