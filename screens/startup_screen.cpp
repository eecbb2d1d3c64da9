// The start-up screen: a calm splash for the first frames, and the game controller's node, which
// decides the language, starts the audio and opens the main menu on its first frame.
#include "platform/world.h"
#include "screens/menu_game_controller.h"
#include "screens/screen_builders.h"
#include "screens/theme.h"
#include "screens/ui_kit.h"

namespace game {

void BuildStartupScreen(platform::World& world) {
  using namespace ui;
  platform::Node& splash = MakeCanvasRoot(world, "Startup");
  MakeImage(splash, "Background", Place::Fill(), "menu_bg").SetRaycastTarget(false);

  // A root of its own: the controller marks it persistent, and it outlives every screen.
  platform::Node& controllerNode = world.CreateRoot("GameController");
  ConfigureGameControllerNode(controllerNode);
}

}  // namespace game
