// A still screen costs next to nothing: once an exercise has settled (every tutorial seen, its
// pieces slid in), its frames change nothing the draw list is built from, so the window builds
// and presents nothing. And whatever a child does moves the revision on.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/world.h"
#include "testing/game_harness.h"

namespace {

const std::map<std::string, int> kEveryTutorialSeen = {{"addTutorial", 1},  {"subTutorial", 1},  {"multTutorial", 1},
                                                       {"divTutorial", 1},  {"compTutorial", 1}, {"rythmTutorial", 1}};

class SettledScreen : public testing::TestWithParam<const char*> {};

TEST_P(SettledScreen, ChangesNothingTheDrawListIsBuiltFrom) {
  GameHarness game(GameHarness::Options{.stored = kEveryTutorialSeen});
  game.Boot();
  game.OpenScreen(GetParam());
  game.RunSeconds(5.0f);
  const uint64_t settled = game.World().DrawRevision();
  game.RunSeconds(2.0f);
  EXPECT_EQ(game.World().DrawRevision(), settled);
  // A tap on the exit button is seen at once.
  platform::Node* exit = game.Find("ExitButton");
  if (!exit) GTEST_SKIP() << "no exit button named ExitButton";
  game.Tap(*exit);
  EXPECT_NE(game.World().DrawRevision(), settled);
}

INSTANTIATE_TEST_SUITE_P(Exercises, SettledScreen,
                         testing::Values("Addition_2", "Addition_3", "Subtraction", "Comparison", "Multiplication", "Division",
                                         "Rythmical"));

}  // namespace
