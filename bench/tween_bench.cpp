// Updating 10,000 float tweens through the tween engine, against a plain loop over an array that
// eases and interpolates the same values. The machine is shared, so compare medians of interleaved
// repetitions:
//   build/bench/tween_bench --benchmark_repetitions=12 --benchmark_enable_random_interleaving=true
//     --benchmark_min_time=0.2 --benchmark_report_aggregates_only=true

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

struct PlainTween {
  float from = 0.0f;
  float to = 0.0f;
  double elapsed = 0.0;
  float duration = kDuration;
};

void BM_TenThousandPlainEasedValues(benchmark::State& state) {
  std::vector<PlainTween> tweens(kCount);
  std::vector<float> values(kCount, 0.0f);
  for (int i = 0; i < kCount; ++i) tweens[static_cast<size_t>(i)].to = 100.0f + static_cast<float>(i);
  for (auto _ : state) {
    for (size_t i = 0; i < tweens.size(); ++i) {
      PlainTween& t = tweens[i];
      t.elapsed += kFrame;
      const float p = t.elapsed >= t.duration ? 1.0f : static_cast<float>(t.elapsed / t.duration);
      values[i] = platform::Lerp(t.from, t.to, platform::Evaluate(platform::Ease::OutQuad, p));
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
      t.elapsed += kFrame;
      const float p = t.elapsed >= t.duration ? 1.0f : static_cast<float>(t.elapsed / t.duration);
      setters[i](platform::Lerp(t.from, t.to, platform::Evaluate(platform::Ease::OutQuad, p)));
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

}  // namespace

BENCHMARK_MAIN();
