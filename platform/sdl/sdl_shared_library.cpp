/*
 * Wraps SDL_LoadFunction so that a missing symbol gives false and null.
 */
#include "platform/sdl/sdl_shared_library.h"

#include <SDL.h>

namespace platform::sdl {

bool LoadSymbol(void* handle, const char* name, void*& out) {
  out = SDL_LoadFunction(handle, name);
  return out != nullptr;
}

}  // namespace platform::sdl
