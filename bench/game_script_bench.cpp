// Whole scripted games through GameHarness: each exercise opened with its tutorial unseen and
// played to its end as the tutorial and then the exercise ask (taps on the cells the hand points
// at, tiles dragged to their fields, the group's tile dropped until the line is full). Reports the
// wall time of one game and the simulated frames per second (every frame is 1/60 s of game time).
// BM_ScriptedGame runs the harness with drawEveryFrame off (the frames tick; the simulation a
// test or a script runs); BM_ScriptedGameDrawn builds the draw list after every frame as the
// application does. Game k of a screen is the same exercise in both (the world's random numbers
// are reseeded before it).
//
//   cmake --build build-bench --target game_script_bench && build-bench/bench/game_script_bench
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/harness_game.h"

namespace {

using game_bench::Player;
using game_bench::ScreenCase;

void BM_ScriptedGame(benchmark::State& state, ScreenCase c, bool drawn) {
  game_bench::HarnessGame& game = game_bench::TheHarnessGame();
  game.harness.SetDrawEveryFrame(drawn);
  Player& p = game.player;
  long long frames = 0;
  long long games = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.harness.World().Rng().Seed(static_cast<uint32_t>(games + 1));
    state.ResumeTiming();
    const long long before = p.FramesRun();
    p.Open(c, false);
    if (!game_bench::PlayToEnd(p, c, 20000)) {
      state.SkipWithError("the scripted game did not reach its end");
      break;
    }
    frames += p.FramesRun() - before;
    ++games;
  }
  game.harness.SetDrawEveryFrame(true);
  state.counters["frames_per_game"] = games ? static_cast<double>(frames) / static_cast<double>(games) : 0.0;
  state.counters["sim_frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["sim_speedup"] = benchmark::Counter(static_cast<double>(frames) / 60.0, benchmark::Counter::kIsRate);
}

const bool registered = [] {
  for (const ScreenCase& c : game_bench::Screens()) {
    if (c.kind == game_bench::Kind::Menu) continue;
    benchmark::RegisterBenchmark((std::string("BM_ScriptedGame/") + c.label).c_str(), BM_ScriptedGame, c, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  for (const ScreenCase& c : game_bench::Screens()) {
    if (c.kind == game_bench::Kind::Menu) continue;
    benchmark::RegisterBenchmark((std::string("BM_ScriptedGameDrawn/") + c.label).c_str(), BM_ScriptedGame, c, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
