/*
 * Ties each screen name to the function that fills a world with that screen, with the debug
 * gallery in a call of its own.
 */
#include "screens/screen_builders.h"

namespace game {

void RegisterGameScreens(platform::ScreenRegistry& registry, const GameConfig& config) {
  registry.Register("MainMenu", BuildMainMenu);
  registry.Register("Addition_2", BuildAdditionTwo);
  registry.Register("Addition_3", BuildAdditionThree);
  registry.Register("Subtraction", BuildSubtraction);
  registry.Register("Comparison", BuildComparison);
  registry.Register("Multiplication", BuildMultiplication);
  registry.Register("Division", BuildDivision);
  // This builder needs the configuration too; the lambda keeps its own copy, so the caller's may
  // go away.
  registry.Register("Rythmical", [config](platform::World& world) { BuildRythmical(world, config); });
}

void RegisterDebugScreens(platform::ScreenRegistry& registry) {
  registry.Register("WidgetGallery", BuildWidgetGallery);
}

}  // namespace game
