#include "platform/sdl/sdl_shared_library.h"

#include <SDL.h>

#include <vector>

namespace platform::sdl {

void* OpenSdlLibrary(const std::string& stem, std::string& why) {
#if defined(_WIN32)
  const std::vector<std::string> names = {stem + ".dll"};
#elif defined(__APPLE__)
  const std::vector<std::string> names = {"lib" + stem + "-2.0.0.dylib", stem + ".framework/" + stem};
#else
  const std::vector<std::string> names = {"lib" + stem + "-2.0.so.0", "lib" + stem + ".so"};
#endif
  why.clear();
  for (const std::string& name : names) {
    if (void* handle = SDL_LoadObject(name.c_str())) return handle;
    if (why.empty()) why = SDL_GetError();
  }
  return nullptr;
}

bool LoadSymbol(void* handle, const char* name, void*& out) {
  out = SDL_LoadFunction(handle, name);
  return out != nullptr;
}

}  // namespace platform::sdl
