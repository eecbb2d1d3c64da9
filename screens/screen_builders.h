#pragma once
// The game's screens: one builder per screen, and the catalogue that registers them by name.

#include <string>

#include "platform/screens.h"
#include "platform/world.h"

namespace game {

// Choices made on the command line that shape the screens.
struct GameConfig {
  // Which controller the screen "Rythmical" carries: "skip", "range" or "remainder".
  std::string rhythm = "skip";
};

// Registers every screen of the game under its name ("MainMenu", "Addition_2", …, "Rythmical").
void RegisterGameScreens(platform::ScreenRegistry& registry, const GameConfig& config);
// Registers the screens for looking at the game's pieces on their own ("WidgetGallery"): for the
// tests and debug builds, never the game a family installs.
void RegisterDebugScreens(platform::ScreenRegistry& registry);

// The start-up screen: the game controller's node with the audio controller; never opened by name.
void BuildStartupScreen(platform::World& world);

// One builder per screen.
void BuildMainMenu(platform::World& world);
void BuildAdditionTwo(platform::World& world);
void BuildAdditionThree(platform::World& world);
void BuildSubtraction(platform::World& world);
void BuildComparison(platform::World& world);
void BuildMultiplication(platform::World& world);
void BuildDivision(platform::World& world);
void BuildRythmical(platform::World& world, const GameConfig& config);
// The number widgets side by side.
void BuildWidgetGallery(platform::World& world);

}  // namespace game
