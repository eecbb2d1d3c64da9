// The busy frame of each screen (as in game_frame_bench) drawn for real: the game on the SDL
// backend with the Andika font in a 1920 × 1080 window, drawn by the renderer GAME_BENCH_RENDERER
// names (software: the pixman compositor into the window's surface, as on a machine without a
// GPU; gpu: the texture renderer; default auto), on whatever video driver SDL_VIDEODRIVER names
// (dummy by default: no display needed; under Xvfb, x11). Each of 2,000 frames (GAME_BENCH_FRAMES)
// is timed twice: its logic plus draw list, and the whole frame with the renderer drawing and
// presenting it, as the application does: the list built only when the world's draw revision
// moved, presented only when it changed. The percentiles of whole frames are of the frames
// presented. Pictures are rasterised and cached the first time they are drawn at a size; the
// warm-up into the busy state pays for most of them.
//
//   cmake --build build-bench --target game_sdl_frame_bench && build-bench/bench/game_sdl_frame_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <SDL.h>
#include <execinfo.h>

#include "bench/allocation_counter.h"
#include "bench/game_scenes.h"
#include "platform/draw_list.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "screens/screen_builders.h"

#ifndef NUMBERPATH_ASSETS_DIR
#define NUMBERPATH_ASSETS_DIR "assets"
#endif

namespace {

// GAME_BENCH_TRACE=1: the call stack of each measured frame's first allocation, on stderr.
bool g_traceArmed = false;
void TraceAllocation() {
  if (!g_traceArmed) return;
  g_traceArmed = false;
  void* frames[40];
  const int n = backtrace(frames, 40);
  backtrace_symbols_fd(frames, n, 2);
  std::fputs("--\n", stderr);
}

using game_bench::Player;
using game_bench::ScreenCase;

// Software drawing at 1920 × 1080 takes milliseconds a frame: 2,000 frames a screen by default
// (GAME_BENCH_FRAMES=10000 for the full count).
int FrameCount() {
  const char* v = std::getenv("GAME_BENCH_FRAMES");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 2000;
}

struct SdlGame {
  platform::sdl::SdlHost host;
  std::unique_ptr<platform::World> world;
  std::unique_ptr<Player> player;
  platform::DrawList list;
  long long presented = 0;
  // When set, each frame's microseconds: logic + draw list, and the whole frame.
  std::vector<double>* logic = nullptr;
  std::vector<double>* whole = nullptr;
  bool ok = false;

  SdlGame() {
    platform::sdl::HostOptions options;
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (const char* renderer = std::getenv("GAME_BENCH_RENDERER")) platform::sdl::ParseRendererChoice(renderer, options.renderer);
    options.width = 1920;
    options.height = 1080;
    if (std::string why = host.Start(options); !why.empty()) {
      std::fprintf(stderr, "SDL did not start: %s\n", why.c_str());
      return;
    }
    const std::string assets = NUMBERPATH_ASSETS_DIR;  // the build folder's copy
    platform::SetAssetDirectory(assets);
    platform::WorldServices services;
    services.audio = &host.Audio();
    services.font = &host.Font();
    services.screenSize = host.PixelSize();
    world = std::make_unique<platform::World>(std::move(services));
    world->GetLog().SetKeep(false);
    host.SetLog(&world->GetLog());
    host.Font().Open(assets, &world->GetLog());
    host.StartRenderer();
    std::fprintf(stderr, "drawn by %s\n", host.RendererName().c_str());
    game::RegisterGameScreens(world->Screens(), game::GameConfig{});
    player = std::make_unique<Player>(*world, [this] { Frame(); });
    ok = player->Boot();
    if (ok) game_bench::SettleStartUp(*player);
  }
  void Frame() {
    const long long allocationsBefore = g_allocations.load(std::memory_order_relaxed);
    const auto t0 = std::chrono::steady_clock::now();
    host.PumpEvents(*world);
    world->Tick(game_bench::kFrame);
    bool shown = false;
    if (world->DrawRevision() != builtAt || host.NeedsRedraw()) {
      world->BuildDrawList(list);
      builtAt = world->DrawRevision();
      const auto t1 = std::chrono::steady_clock::now();
      if (logic) logic->push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      const long long beforeDrawing = g_allocations.load(std::memory_order_relaxed);
      shown = host.Present(list);
      if (counting) drawAllocations += g_allocations.load(std::memory_order_relaxed) - beforeDrawing;
    }
    const auto t2 = std::chrono::steady_clock::now();
    if (shown) ++presented;
    if (shown && whole) whole->push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
    const long long made = g_allocations.load(std::memory_order_relaxed) - allocationsBefore;
    if (counting) {
      allocations += made;
      framesAllocating += made > 0;
    }
  }
  bool counting = false;
  long long allocations = 0, framesAllocating = 0, drawAllocations = 0;
  uint64_t builtAt = 0;
};
SdlGame& TheGame() {
  static SdlGame game;
  return game;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void BM_SdlBusyFrame(benchmark::State& state, ScreenCase c) {
  SdlGame& game = TheGame();
  if (!game.ok) {
    state.SkipWithError("the game did not start on SDL");
    return;
  }
  Player& p = *game.player;
  std::vector<double> logic, whole;
  const int frames = FrameCount();
  logic.reserve(static_cast<size_t>(frames));
  whole.reserve(static_cast<size_t>(frames));
  long long presentedBefore = 0;
  game.allocations = game.framesAllocating = game.drawAllocations = 0;
  for (auto _ : state) {
    if (!game_bench::EnterBusy(p, c)) {
      state.SkipWithError("the screen did not reach its busy state");
      return;
    }
    game_bench::BusyScript script(c);
    presentedBefore = game.presented;
    for (long long i = 0; i < frames; ++i) {
      script.BeforeFrame(p, i);
      game.logic = &logic;
      game.whole = &whole;
      game.counting = true;
      g_traceArmed = std::getenv("GAME_BENCH_TRACE") != nullptr;
      p.Frames(1);
      g_traceArmed = false;
      game.counting = false;
      game.logic = game.whole = nullptr;
    }
  }
  state.counters["logic_p99_us"] = Percentile(logic, 0.99);
  state.counters["sdl_p50_us"] = Percentile(whole, 0.50);
  state.counters["sdl_p99_us"] = Percentile(whole, 0.99);
  state.counters["sdl_max_us"] = Percentile(whole, 1.0);
  state.counters["presented"] = static_cast<double>(game.presented - presentedBefore);
  // Every operator new of the process during the measured frames (the script's own events included).
  state.counters["allocs_per_frame"] = static_cast<double>(game.allocations) / frames;
  state.counters["frames_allocating"] = static_cast<double>(game.framesAllocating);
  // Of those, the ones made while the renderer drew and presented.
  state.counters["draw_allocs"] = static_cast<double>(game.drawAllocations);
}

const bool registered = [] {
  g_onAllocation = &TraceAllocation;
  // No display and no sound device needed.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (const ScreenCase& c : game_bench::Screens())
    benchmark::RegisterBenchmark((std::string("BM_SdlBusyFrame/") + c.label).c_str(), BM_SdlBusyFrame, c)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
