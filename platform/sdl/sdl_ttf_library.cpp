/*
 * Looks up the font functions by name at run time and fills one static table, which callers share
 * through a pointer. The first call does the work; later ones only repeat its outcome.
 */
#include "platform/sdl/sdl_ttf_library.h"

#include <SDL.h>

#include <string>

#include "platform/sdl/sdl_shared_library.h"

namespace platform::sdl {

const TtfLibrary* Ttf() {
  static bool tried = false;
  static TtfLibrary library{};
  static bool loaded = false;
  static std::string missing;
  if (!tried) {
    // Set before the attempt, so a failure is final too: later calls do not search again.
    tried = true;
    if (void* handle = OpenSdlLibrary("SDL2_ttf", missing)) {
      TtfLibrary& l = library;
      // The chain stops at the first name not found and leaves the later pointers null; loaded
      // then stays false, which keeps the half-filled table from callers.
      loaded = LoadFunction(handle, "TTF_Init", l.Init) && LoadFunction(handle, "TTF_WasInit", l.WasInit) &&
               LoadFunction(handle, "TTF_Quit", l.Quit) && LoadFunction(handle, "TTF_OpenFont", l.OpenFont) &&
               LoadFunction(handle, "TTF_CloseFont", l.CloseFont) &&
               LoadFunction(handle, "TTF_SetFontStyle", l.SetFontStyle) &&
               LoadFunction(handle, "TTF_SetFontHinting", l.SetFontHinting) &&
               LoadFunction(handle, "TTF_SetFontSize", l.SetFontSize) &&
               LoadFunction(handle, "TTF_FontAscent", l.FontAscent) &&
               LoadFunction(handle, "TTF_FontDescent", l.FontDescent) &&
               LoadFunction(handle, "TTF_GlyphIsProvided32", l.GlyphIsProvided32) &&
               LoadFunction(handle, "TTF_GlyphMetrics32", l.GlyphMetrics32) &&
               LoadFunction(handle, "TTF_RenderGlyph32_Blended", l.RenderGlyph32Blended);
      if (!loaded) missing = "SDL2_ttf lacks a function the game uses";
    }
  }
  if (!loaded) {
    // Set again on each failed call, as other SDL calls may have replaced the error text since.
    SDL_SetError("the font library SDL2_ttf is not available (%s)", missing.c_str());
    return nullptr;
  }
  return &library;
}

}  // namespace platform::sdl
