// The cost of one frame of each screen in its busiest state, headless: the frame's logic
// (World::Tick) plus building its draw list, timed one frame at a time over 10,000 frames of 1/60 s.
// Reported: the 50th and 99th percentile and the worst frame, in microseconds; the target is a
// 99th percentile of at most 830 µs (5% of a 60 Hz frame). The busiest states: the tutorial hand
// moving (additive and choosing screens), the multiplication and skip-counting lines widened to 30
// cells, and all the while a tile dragged beside the field every four seconds (it flies back; a
// tutorial starts over with a new hand) and the lines stepped by the arrow keys; on the menu the
// settings panel opens and closes.
//
//   cmake --build build-bench --target game_frame_bench && build-bench/bench/game_frame_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>
#include <vector>

#include "bench/harness_game.h"

namespace {

using game_bench::Player;
using game_bench::ScreenCase;

constexpr int kFrames = 10000;
constexpr double kTargetP99Us = 830.0;

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  return v[i];
}

void BM_BusyFrame(benchmark::State& state, ScreenCase c) {
  game_bench::HarnessGame& game = game_bench::TheHarnessGame();
  Player& p = game.player;
  std::vector<double> times;
  times.reserve(kFrames);
  std::set<std::pair<int, bool>> textSizes;
  bool timing = false;  // only the measured frames are timed, not those that reach the busy state
  game.frame = [&game, &times, &timing] {
    if (!timing) {
      game.harness.RunFrames(1);
      return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    game.harness.RunFrames(1);
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  };
  for (auto _ : state) {
    if (!game_bench::EnterBusy(p, c)) {
      state.SkipWithError("the screen did not reach its busy state");
      return;
    }
    game_bench::BusyScript script(c);
    // The events of a frame are pushed before it and handled inside it, so they are timed.
    for (long long i = 0; i < kFrames; ++i) {
      script.BeforeFrame(p, i);
      timing = true;
      p.Frames(1);
      timing = false;
      // Outside the timing: which text sizes were drawn (each is a glyph atlas on the SDL backend).
      for (const platform::DrawCommand& cmd : game.harness.LastDrawList().commands)
        if (cmd.kind == platform::DrawCommand::Kind::Glyphs) textSizes.insert({cmd.fontPixelSize, cmd.bold});
    }
  }
  game.frame = [&game] { game.harness.RunFrames(1); };
  const double p99 = Percentile(times, 0.99);
  state.counters["p50_us"] = Percentile(times, 0.50);
  state.counters["p99_us"] = p99;
  state.counters["max_us"] = Percentile(times, 1.0);
  state.counters["p99_within_target"] = p99 <= kTargetP99Us ? 1 : 0;
  state.counters["frames"] = static_cast<double>(times.size());
  state.counters["text_pixel_sizes"] = static_cast<double>(textSizes.size());
}

const bool registered = [] {
  for (const ScreenCase& c : game_bench::Screens())
    benchmark::RegisterBenchmark((std::string("BM_BusyFrame/") + c.label).c_str(), BM_BusyFrame, c)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
