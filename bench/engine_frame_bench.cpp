// One headless frame of a large screen: 2,000 nodes with pictures, 200 tweens running, and the
// heap allocations a steady frame makes (there should be none).
//
//   cmake --build build --target engine_frame_bench && build/bench/engine_frame_bench
#include <benchmark/benchmark.h>


#include "platform/component.h"
#include "platform/draw_list.h"
#include "platform/graphic.h"
#include "platform/tween.h"
#include "platform/world.h"

#include "bench/allocation_counter.h"

namespace {

using platform::Node;
using platform::Vec2;
using platform::World;

constexpr float kFrame = 1.0f / 60.0f;

// A component with a little work each frame, like the game's controllers.
struct Bobber : platform::Component {
  float phase = 0.0f;
  void Update() override { phase += GetWorld().DeltaTime(); }
};

// 2,000 nodes: 40 rows of 49 cells under a root, each cell with a picture; every tenth cell has
// a Bobber; 200 cells move back and forth for ever.
struct BigScreen {
  World world;
  platform::DrawList drawList;
  BigScreen() {
    Node& root = world.CreateRoot("Root");
    root.SetAnchors({0, 0}, {0, 0});
    root.SetPivot({0, 0});
    root.SetSizeDelta({1920, 1080});
    int made = 1;
    int tweens = 0;
    for (int row = 0; made < 2000; ++row) {
      Node& line = root.CreateChild("Row");
      line.SetAnchoredPosition({0, -500.0f + 25.0f * row});
      ++made;
      for (int i = 0; i < 49 && made < 2000; ++i, ++made) {
        Node& cell = line.CreateChild("Cell");
        cell.SetSizeDelta({30, 20});
        cell.SetAnchoredPosition({-900.0f + 38.0f * i, 0});
        cell.AddComponent<platform::Image>().SetColor(platform::Color::Hex(0x3366CC));
        if (made % 10 == 0) cell.AddComponent<Bobber>();
        if (tweens < 200 && made % 9 == 0) {
          platform::TweenLocalPosition(cell, cell.LocalPosition() + Vec2{0, 10}, 0.7f)
              .SetLoops(-1, platform::LoopType::Yoyo);
          ++tweens;
        }
      }
    }
    // Starts run and every list reaches its working size.
    for (int i = 0; i < 120; ++i) Frame();
  }
  void Frame() {
    world.Tick(kFrame);
    drawList.Clear();
    world.BuildDrawList(drawList);
  }
};

void BM_FrameOf2000NodesWith200Tweens(benchmark::State& state) {
  BigScreen screen;
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    screen.world.Tick(kFrame);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
  state.counters["nodes"] = screen.world.LiveNodeCount();
}
BENCHMARK(BM_FrameOf2000NodesWith200Tweens)->Unit(benchmark::kMicrosecond);

void BM_FrameAndDrawListOf2000NodesWith200Tweens(benchmark::State& state) {
  BigScreen screen;
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    screen.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames ? frames : 1);
  state.counters["draw_commands"] = static_cast<double>(screen.drawList.commands.size());
}
BENCHMARK(BM_FrameAndDrawListOf2000NodesWith200Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
