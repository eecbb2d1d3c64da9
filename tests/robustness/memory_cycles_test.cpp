// Memory over hours of play: a child plays every screen in turn (the seeded monkey, steered so
// that each screen has its share: tiles dragged to the fields and beside them, exercises finished
// and begun anew, panels opened, the way back to the menu) for simulated hours, with the settings
// in a real file. At every return to the menu the same nodes are live, and once the first tenth
// of the play has settled the heap in use and the resident size grow by no more than small
// bounds. The bounds are checked in builds without AddressSanitizer, whose allocator keeps freed
// memory aside by design (CI runs the suite in both; LeakSanitizer checks the other at exit).
//   NUMBERPATH_MEMORY_MINUTES  simulated minutes of play (default 120; 20 under AddressSanitizer)

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/world.h"
#include "testing/game_harness.h"
#include "testing/resident_memory.h"
#include "tests/robustness/monkey.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultMinutes = 20;
constexpr bool kBoundsHold = false;
#else
constexpr int kDefaultMinutes = 120;
constexpr bool kBoundsHold = true;
#endif

// The resident size may grow this much past the settled point (pages the allocator keeps), the
// heap in use this much (what a screen may keep while it is open is less than that).
constexpr long kResidentGrowthKb = 4096;
constexpr long kHeapGrowthKb = 1024;

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  return (end && *end == '\0' && v > 0) ? static_cast<int>(v) : fallback;
}

long HeapInUseKb() { return static_cast<long>(mallinfo2().uordblks / 1024); }

struct Sample {
  double seconds;  // of game time
  int liveNodes;
  long heapKb;
  long residentKb;
};

TEST(MemoryAcrossScreens, HoursOfPlayOnEveryScreenLeaveNothingBehind) {
  const double minutes = EnvInt("NUMBERPATH_MEMORY_MINUTES", kDefaultMinutes);
  monkey::Config config;
  config.seed = 7;
  config.fileStore = true;
  config.evenScreens = true;
  std::vector<Sample> atMenu;
  std::string lastScreen;
  long events = 0;
  double played = 0;
  // More events than the minutes need; the play stops once they have passed.
  const std::vector<monkey::Event> list = monkey::MakeEvents(config.seed, static_cast<int>(minutes * 60 * 20));
  monkey::PlayHere(config, list, [&](GameHarness& game, long) {
    ++events;
    game.ClearAudioLog();
    const std::string screen = game.CurrentScreen();
    if (screen == "MainMenu" && lastScreen != "MainMenu" && !lastScreen.empty())
      atMenu.push_back(
          {game.World().Time(), game.World().LiveNodeCount(), HeapInUseKb(), testing_support::ResidentKilobytes()});
    lastScreen = screen;
    played = game.World().Time();
    return played < minutes * 60.0;
  });
  ASSERT_GT(atMenu.size(), 20u) << "too few returns to the menu to measure";
  ASSERT_GE(played, minutes * 60.0) << "the play ran out of events before its minutes";
  const monkey::Figures& figures = monkey::LastFigures();
  for (size_t i = 1; i < atMenu.size(); ++i)
    ASSERT_EQ(atMenu[i].liveNodes, atMenu[0].liveNodes) << "live nodes at return " << i << " to the menu";

  const Sample& settled = atMenu[atMenu.size() / 10];
  const Sample& last = atMenu.back();
  std::string perScreen;
  for (int s = 0; s < monkey::kPlayedScreenCount; ++s)
    perScreen += std::string(s ? ", " : "") + monkey::kPlayedScreens[s] + " " + std::to_string(figures.eventsOn[s]);
  std::printf("memory: %.0f minutes of play, %ld events (%s), %zu returns to the menu with %d live nodes at each; "
              "heap in use %ld kB once settled, %ld kB at the end; resident %ld kB once settled, %ld kB at the end\n",
              played / 60.0, events, perScreen.c_str(), atMenu.size(), atMenu[0].liveNodes, settled.heapKb,
              last.heapKb, settled.residentKb, last.residentKb);
  if (kBoundsHold) {
    EXPECT_LE(last.heapKb, settled.heapKb + kHeapGrowthKb) << "the heap in use grew over the play";
    EXPECT_LE(last.residentKb, settled.residentKb + kResidentGrowthKb) << "the resident size grew over the play";
  }
}

}  // namespace
