#pragma once
// Opening one of SDL's companion libraries (SDL2_image, SDL2_ttf) by hand, at the moment the game
// first needs it, under the names it has on each system.

#include <string>

namespace platform::sdl {

// Opens the library named `stem` ("SDL2_image"), kept open for the rest of the run; null, with
// `why` saying what went wrong, when it cannot be found under any of its names.
void* OpenSdlLibrary(const std::string& stem, std::string& why);

}  // namespace platform::sdl
