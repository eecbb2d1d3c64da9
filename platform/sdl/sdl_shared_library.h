#pragma once
// Opening one of SDL's companion libraries (SDL2_image, SDL2_ttf) or another library the game
// needs only at times by hand, at the moment the game first needs it, under the names it has on
// each system, and looking up its functions.

#include <string>

namespace platform::sdl {

// Opens the library named `stem` ("SDL2_image"), kept open for the rest of the run; null, with
// `why` saying what went wrong, when it cannot be found under any of its names.
void* OpenSdlLibrary(const std::string& stem, std::string& why);

// Looks up one function of an opened library into `out`; false when it lacks it.
bool LoadSymbol(void* handle, const char* name, void*& out);
template <class Function>
bool LoadFunction(void* handle, const char* name, Function& out) {
  void* symbol = nullptr;
  const bool found = LoadSymbol(handle, name, symbol);
  out = reinterpret_cast<Function>(symbol);
  return found;
}

}  // namespace platform::sdl
