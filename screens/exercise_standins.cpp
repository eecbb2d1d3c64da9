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


}  // namespace game
