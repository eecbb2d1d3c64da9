#pragma once
// The main menu's quit control: at the bottom right, far from every screen's back button, and held
// for a second to quit (a ring fills around it); the back keys hold it too.

#include "platform/node.h"

namespace game {

class MainMenuControls;

// Builds the quit control ("ExitButton") under the menu's root and binds it to the menu's quit.
platform::Node& BuildQuitControl(platform::Node& root, MainMenuControls& controls);

}  // namespace game
