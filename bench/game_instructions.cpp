// The driver that bench/callgrind/measure.sh runs under `valgrind --tool=callgrind
// --collect-atstart=no --toggle-collect='GameHarness::RunFrames(int)'`: for every screen it counts the instructions of the frames at rest (every
// tutorial seen, everything settled) and busy (the busiest state of game_frame_bench), each frame
// being World::Tick plus its draw list, and dumps each count as its own profile named
// "<screen> rest" or "<screen> busy". Outside valgrind it runs the same frames and prints nothing
// but what it did. An argument limits it to the screens whose label contains it.
//
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='GameHarness::RunFrames(int)'
//       build-bench/bench/game_instructions [filter]
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without valgrind's headers the driver still builds and runs; it only counts nothing.
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#endif

#include <cstdio>
#include <string>

#include "bench/game_scenes.h"
#include "testing/game_harness.h"

namespace {

constexpr int kRestFrames = 300;
constexpr int kBusyFrames = 480;  // two rounds of the busy script

void Measured(GameHarness& h, game_bench::Player& p, const std::string& name, int frames,
              game_bench::BusyScript* script) {
  CALLGRIND_ZERO_STATS;  // the frames that set the state up do not count
  for (int i = 0; i < frames; ++i) {
    if (script) script->BeforeFrame(p, i);
    // Collected by valgrind's --toggle-collect on GameHarness::RunFrames: only the frames count.
    p.Frames(1);
  }
  CALLGRIND_DUMP_STATS_AT(name.c_str());
  const platform::DrawList& list = h.LastDrawList();
  std::printf("%s: %d frames, %d nodes, last frame %zu draw commands %zu vertices\n", name.c_str(), frames,
              h.World().LiveNodeCount(), list.commands.size(), list.vertices.size());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string filter = argc > 1 ? argv[1] : "";
  GameHarness harness;
  game_bench::Player p(harness.World(), [&harness] { harness.RunFrames(1); });
  harness.Boot();
  game_bench::SettleStartUp(p);
  for (const game_bench::ScreenCase& c : game_bench::Screens()) {
    if (std::string(c.label).find(filter) == std::string::npos) continue;
    game_bench::EnterRest(p, c);
    Measured(harness, p, std::string(c.label) + " rest", kRestFrames, nullptr);
    if (!game_bench::EnterBusy(p, c)) {
      std::fprintf(stderr, "%s did not reach its busy state\n", c.label);
      return 1;
    }
    game_bench::BusyScript script(c);
    Measured(harness, p, std::string(c.label) + " busy", kBusyFrames, &script);
  }
  return 0;
}
