// Memory across screens: a child who opens every exercise from the menu and goes straight back,
// a hundred times over, leaves nothing behind — the same live nodes at every return to the menu,
// a resident size that levels off, and (under AddressSanitizer) no leak at the end.
//   NUMBERPATH_MEMORY_CYCLES  cycles over all seven exercises (default 100)

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/node.h"
#include "testing/game_harness.h"
#include "testing/resident_memory.h"

namespace {

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  return (end && *end == '\0' && v > 0) ? static_cast<int>(v) : fallback;
}

using testing_support::ResidentKilobytes;

struct MenuEntry {
  const char* button;  // on the main menu
  const char* screen;  // what it opens
};

const MenuEntry kExercises[] = {
    {"AdditionTwoButton", "Addition_2"},       {"AdditionThreeButton", "Addition_3"},
    {"SubtractionButton", "Subtraction"},      {"MultiplicationButton", "Multiplication"},
    {"DivisionButton", "Division"},            {"ComparisonButton", "Comparison"},
    {"RythmicalButton", "Rythmical"},
};

// Taps the named button once it is there (screens slide in), within a few seconds.
bool TapWhenThere(GameHarness& game, const char* name) {
  for (int i = 0; i < 300; ++i) {
    if (platform::Node* node = game.Find(name)) {
      const platform::Vec2 c = GameHarness::CenterOf(*node);
      const platform::Vec2 screen = game.World().ScreenSize();
      if (node->ActiveInHierarchy() && c.x > 0 && c.y > 0 && c.x < screen.x && c.y < screen.y) {
        game.Tap(*node);
        return true;
      }
    }
    game.RunFrames(1);
  }
  return false;
}

bool WaitForScreen(GameHarness& game, const std::string& screen) {
  for (int i = 0; i < 120 && game.CurrentScreen() != screen; ++i) game.RunFrames(1);
  return game.CurrentScreen() == screen;
}

TEST(MemoryAcrossScreens, OpeningEveryScreenAndGoingBackLeavesNothingBehind) {
  const int cycles = EnvInt("NUMBERPATH_MEMORY_CYCLES", 100);
  // Every tutorial seen, so that each screen opens quietly; a tutorial's hand would come and go
  // with its screen all the same.
  GameHarness::Options options;
  options.stored = {{"addTutorial", 1}, {"subTutorial", 1}, {"multTutorial", 1}, {"divTutorial", 1},
                    {"compTutorial", 1}, {"rythmTutorial", 1}};
  GameHarness game(options);
  game.World().GetLog().SetKeep(false);
  game.Boot();
  game.RunSeconds(1.0f);

  std::vector<int> menuNodes;
  std::vector<long> resident;
  for (int cycle = 0; cycle < cycles; ++cycle) {
    for (const MenuEntry& entry : kExercises) {
      ASSERT_TRUE(TapWhenThere(game, entry.button)) << "cycle " << cycle << ": no " << entry.button;
      ASSERT_TRUE(WaitForScreen(game, entry.screen)) << "cycle " << cycle << ": " << entry.screen << " did not open";
      game.RunSeconds(0.5f);
      ASSERT_TRUE(TapWhenThere(game, "ExitButton")) << "cycle " << cycle << ": no exit on " << entry.screen;
      ASSERT_TRUE(WaitForScreen(game, "MainMenu")) << "cycle " << cycle << ": the menu did not open from "
                                                   << entry.screen;
      game.RunFrames(2);
      menuNodes.push_back(game.World().LiveNodeCount());
    }
    resident.push_back(ResidentKilobytes());
  }

  for (size_t i = 1; i < menuNodes.size(); ++i)
    ASSERT_EQ(menuNodes[i], menuNodes[0]) << "live nodes at return " << i << " to the menu";
#if !defined(__SANITIZE_ADDRESS__)
  // Past the first tenth (caches, pools and the allocator settling) the resident size stays put.
  // Under AddressSanitizer its quarantine grows by design; LeakSanitizer checks at exit instead.
  if (cycles >= 20) {
    const long settled = resident[static_cast<size_t>(cycles / 10)];
    EXPECT_LE(resident.back(), settled + settled / 20 + 2048)
        << "resident size after cycle " << cycles / 10 << ": " << settled << " kB, at the end: " << resident.back()
        << " kB";
  }
#endif
  std::printf("memory: %d cycles, %zu returns to the menu, %d live nodes at each, resident %ld kB after the "
              "first cycle and %ld kB at the end\n",
              cycles, menuNodes.size(), menuNodes[0], resident.front(), resident.back());
}

}  // namespace
