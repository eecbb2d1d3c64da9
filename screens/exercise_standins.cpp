// Stand-in screens for exercises whose real screen is not built yet: a title and an exit button
// back to the main menu. Each exercise's own builder file replaces its entry here.
#include "screens/screen_builders.h"
#include "screens/theme.h"
#include "screens/ui_kit.h"

namespace game {

namespace {

void BuildStandIn(platform::World& world, const char* title) {
  using namespace ui;
  platform::Node& root = MakeCanvasRoot(world, "StandIn");
  MakeImage(root, "Background", Place::Fill(), "", theme::kBackground).SetRaycastTarget(false);
  MakeLabel(root, "Title", Place::At({0.5f, 0.5f}, {0, 0}, {1400, 200}), title, 96, theme::kInk);
  platform::Button& exit = MakeButton(root, "ExitButton", Place::At({0, 1}, {110, -110}, {140, 140}), "button_exit");
  exit.AddListener([&world] { world.OpenScreen("MainMenu"); });
}

}  // namespace

void BuildAdditionTwo(platform::World& world) { BuildStandIn(world, "Addition_2"); }
void BuildAdditionThree(platform::World& world) { BuildStandIn(world, "Addition_3"); }
void BuildSubtraction(platform::World& world) { BuildStandIn(world, "Subtraction"); }
void BuildComparison(platform::World& world) { BuildStandIn(world, "Comparison"); }
void BuildMultiplication(platform::World& world) { BuildStandIn(world, "Multiplication"); }
void BuildDivision(platform::World& world) { BuildStandIn(world, "Division"); }
void BuildRythmical(platform::World& world, const GameConfig&) { BuildStandIn(world, "Rythmical"); }

}  // namespace game
