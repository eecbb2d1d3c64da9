// The browser's side of sdl_desktop.h: the page's canvas is the game's display, always there, and
// the page (not a desktop) names the game.

#include "platform/sdl/sdl_desktop.h"

namespace platform::sdl {

std::string NoDisplayToOpen() { return {}; }

std::string HiddenDisplayChosen() { return {}; }

void NameWindowsAfter(const std::string&) {}

}  // namespace platform::sdl
