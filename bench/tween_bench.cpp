// Updating 10,000 tweens through the tween engine, against plain loops over arrays that ease and
// interpolate the same values: a float written through a setter, and a node's position. The
// plain loops do what a hand-written animation would: the curve inline, the progress a float
// division. The machine is shared, so compare medians of interleaved repetitions:
//   build-bench/bench/tween_bench --benchmark_repetitions=12 --benchmark_enable_random_interleaving=true
//     --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true
// items_per_second / 1000 is tweens a millisecond.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "platform/easing.h"
#include "platform/node.h"
#include "platform/tween.h"
#include "platform/tween_engine.h"
#include "platform/world.h"

namespace {

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no tween finishes while the benchmark runs.
constexpr float kDuration = 1.0e6f;

struct PlainTween {
  float from = 0.0f;
  float to = 0.0f;
  double elapsed = 0.0;
  float duration = kDuration;
};

// The eased progress of a plain tween one frame on, as the engine computes it.
inline float Advanced(PlainTween& t) {
  t.elapsed += kFrame;
  const float p = t.elapsed >= t.duration ? 1.0f : static_cast<float>(t.elapsed) / t.duration;
  return platform::EaseOutQuad(p);
}

void BM_TenThousandFloatTweens(benchmark::State& state) {
  platform::World world;
  platform::Node& owner = world.CreateRoot("owner");
  std::vector<float> values(kCount, 0.0f);
  for (int i = 0; i < kCount; ++i) {
    float* slot = &values[static_cast<size_t>(i)];
    platform::TweenFloat(
        owner, [slot] { return *slot; }, [slot](float v) { *slot = v; }, 100.0f + static_cast<float>(i), kDuration)
        .SetEase(platform::Ease::OutQuad);
  }
  long long frame = world.FrameCount() + 1;
  for (auto _ : state) {
    world.Tweens().Advance(kFrame, kFrame, frame++);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TenThousandFloatTweens);

void BM_TenThousandPlainEasedValues(benchmark::State& state) {
  std::vector<PlainTween> tweens(kCount);
  std::vector<float> values(kCount, 0.0f);
  for (int i = 0; i < kCount; ++i) tweens[static_cast<size_t>(i)].to = 100.0f + static_cast<float>(i);
  for (auto _ : state) {
    for (size_t i = 0; i < tweens.size(); ++i) {
      PlainTween& t = tweens[i];
      values[i] = platform::Lerp(t.from, t.to, Advanced(t));
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TenThousandPlainEasedValues);

// The plain loop again, writing each value through a setter function as a float tween must: what
// is left between this and the tweens is the tween's own bookkeeping.
void BM_TenThousandPlainEasedValuesThroughSetters(benchmark::State& state) {
  std::vector<PlainTween> tweens(kCount);
  std::vector<float> values(kCount, 0.0f);
  std::vector<std::function<void(float)>> setters;
  setters.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    tweens[static_cast<size_t>(i)].to = 100.0f + static_cast<float>(i);
    float* slot = &values[static_cast<size_t>(i)];
    setters.emplace_back([slot](float v) { *slot = v; });
  }
  for (auto _ : state) {
    for (size_t i = 0; i < tweens.size(); ++i) {
      PlainTween& t = tweens[i];
      setters[i](platform::Lerp(t.from, t.to, Advanced(t)));
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TenThousandPlainEasedValuesThroughSetters);

// The same tweens bound to 10,000 nodes, moving their positions (what the game's tiles do).
void BM_TenThousandPositionTweens(benchmark::State& state) {
  platform::World world;
  platform::Node& root = world.CreateRoot("root");
  for (int i = 0; i < kCount; ++i) {
    platform::Node& n = root.CreateChild("n");
    platform::TweenLocalPosition(n, {100.0f + static_cast<float>(i), 50.0f}, kDuration);
  }
  long long frame = world.FrameCount() + 1;
  for (auto _ : state) {
    world.Tweens().Advance(kFrame, kFrame, frame++);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TenThousandPositionTweens);

// The plain loop moving the same 10,000 nodes: each node's position eased from where it was.
void BM_TenThousandPlainPositions(benchmark::State& state) {
  platform::World world;
  platform::Node& root = world.CreateRoot("root");
  struct PlainMove {
    platform::Node* node;
    platform::Vec2 from, to;
    PlainTween time;
  };
  std::vector<PlainMove> moves;
  moves.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    platform::Node& n = root.CreateChild("n");
    moves.push_back({&n, n.LocalPosition(), {100.0f + static_cast<float>(i), 50.0f}, {}});
  }
  for (auto _ : state) {
    for (PlainMove& m : moves) m.node->SetLocalPosition(platform::Lerp(m.from, m.to, Advanced(m.time)));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TenThousandPlainPositions);

}  // namespace

BENCHMARK_MAIN();
