#include "platform/sdl/espeak_library.h"

#include <SDL.h>

namespace platform::sdl {

namespace {

template <class Function>
bool Load(void* handle, const char* name, Function& out) {
  out = reinterpret_cast<Function>(SDL_LoadFunction(handle, name));
  return out != nullptr;
}

}  // namespace

const EspeakLibrary* Espeak(std::string& why) {
  static bool tried = false;
  static bool loaded = false;
  static EspeakLibrary library{};
  static std::string missing;
  if (!tried) {
    tried = true;
#if defined(_WIN32)
    const char* const names[] = {"libespeak-ng.dll", "espeak-ng.dll"};
#elif defined(__APPLE__)
    const char* const names[] = {"libespeak-ng.1.dylib", "libespeak-ng.dylib"};
#else
    const char* const names[] = {"libespeak-ng.so.1", "libespeak-ng.so"};
#endif
    void* handle = nullptr;
    for (const char* name : names)
      if ((handle = SDL_LoadObject(name)) != nullptr) break;
    if (!handle) {
      missing = std::string("the speech library libespeak-ng is not installed (") + SDL_GetError() + ")";
    } else {
      EspeakLibrary& l = library;
      loaded = Load(handle, "espeak_Initialize", l.Initialize) && Load(handle, "espeak_SetSynthCallback", l.SetSynthCallback) &&
               Load(handle, "espeak_SetVoiceByName", l.SetVoiceByName) && Load(handle, "espeak_SetParameter", l.SetParameter) &&
               Load(handle, "espeak_Synth", l.Synth) && Load(handle, "espeak_Terminate", l.Terminate);
      if (!loaded) missing = "the speech library libespeak-ng lacks a function the game uses";
    }
  }
  if (!loaded) {
    why = missing;
    return nullptr;
  }
  return &library;
}

}  // namespace platform::sdl
