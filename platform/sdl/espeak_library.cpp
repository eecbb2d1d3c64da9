/*
 * Opens the speech library at run time and hands out a table of its functions. The first call
 * tries the platform's file names in order and looks the functions up; the outcome stays in
 * function-local statics. A failure is therefore final too, and later calls give the same reason
 * again.
 */
#include "platform/sdl/espeak_library.h"

#include <SDL.h>

#include "platform/sdl/sdl_shared_library.h"

namespace platform::sdl {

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
      // The text from SDL is copied at once, since later SDL errors replace it; it tells of the
      // last name tried.
      missing = std::string("the speech library libespeak-ng is not installed (") + SDL_GetError() + ")";
    } else {
      EspeakLibrary& l = library;
      // The chain stops at the first function not found, and the partly filled table is then never
      // handed out.
      loaded = LoadFunction(handle, "espeak_Initialize", l.Initialize) &&
               LoadFunction(handle, "espeak_SetSynthCallback", l.SetSynthCallback) &&
               LoadFunction(handle, "espeak_SetVoiceByName", l.SetVoiceByName) &&
               LoadFunction(handle, "espeak_SetParameter", l.SetParameter) &&
               LoadFunction(handle, "espeak_Synth", l.Synth) && LoadFunction(handle, "espeak_Terminate", l.Terminate);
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
