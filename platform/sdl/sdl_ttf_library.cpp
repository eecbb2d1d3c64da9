#include "platform/sdl/sdl_ttf_library.h"

#include <SDL.h>

#include <string>

#include "platform/sdl/sdl_shared_library.h"

namespace platform::sdl {

namespace {

template <class Function>
bool Load(void* handle, const char* name, Function& out) {
  out = reinterpret_cast<Function>(SDL_LoadFunction(handle, name));
  return out != nullptr;
}

}  // namespace

const TtfLibrary* Ttf() {
  static bool tried = false;
  static TtfLibrary library{};
  static bool loaded = false;
  static std::string missing;
  if (!tried) {
    tried = true;
    if (void* handle = OpenSdlLibrary("SDL2_ttf", missing)) {
      TtfLibrary& l = library;
      loaded = Load(handle, "TTF_Init", l.Init) && Load(handle, "TTF_WasInit", l.WasInit) &&
               Load(handle, "TTF_Quit", l.Quit) && Load(handle, "TTF_OpenFont", l.OpenFont) &&
               Load(handle, "TTF_CloseFont", l.CloseFont) && Load(handle, "TTF_SetFontStyle", l.SetFontStyle) &&
               Load(handle, "TTF_SetFontHinting", l.SetFontHinting) && Load(handle, "TTF_SetFontSize", l.SetFontSize) &&
               Load(handle, "TTF_FontAscent", l.FontAscent) && Load(handle, "TTF_FontDescent", l.FontDescent) &&
               Load(handle, "TTF_GlyphIsProvided32", l.GlyphIsProvided32) &&
               Load(handle, "TTF_GlyphMetrics32", l.GlyphMetrics32) &&
               Load(handle, "TTF_RenderGlyph32_Blended", l.RenderGlyph32Blended);
      if (!loaded) missing = "SDL2_ttf lacks a function the game uses";
    }
  }
  if (!loaded) {
    SDL_SetError("the font library SDL2_ttf is not available (%s)", missing.c_str());
    return nullptr;
  }
  return &library;
}

}  // namespace platform::sdl
