#pragma once
// The font library (SDL2_ttf, and through it FreeType, HarfBuzz and GLib), opened the first time a
// glyph must be measured or rendered. A start whose glyphs are all kept on disk never needs it,
// and so never maps those libraries: a few milliseconds and some megabytes less.

#include <SDL_ttf.h>

namespace platform::sdl {

struct TtfLibrary {
  decltype(&::TTF_Init) Init;
  decltype(&::TTF_WasInit) WasInit;
  decltype(&::TTF_Quit) Quit;
  decltype(&::TTF_OpenFont) OpenFont;
  decltype(&::TTF_CloseFont) CloseFont;
  decltype(&::TTF_SetFontStyle) SetFontStyle;
  decltype(&::TTF_SetFontHinting) SetFontHinting;
  decltype(&::TTF_SetFontSize) SetFontSize;
  decltype(&::TTF_FontAscent) FontAscent;
  decltype(&::TTF_FontDescent) FontDescent;
  decltype(&::TTF_GlyphIsProvided32) GlyphIsProvided32;
  decltype(&::TTF_GlyphMetrics32) GlyphMetrics32;
  decltype(&::TTF_RenderGlyph32_Blended) RenderGlyph32Blended;
};

// The library's functions, opened on the first call and kept for the run; null, with SDL's
// error set, when it is missing or lacks one of them. Main thread only.
const TtfLibrary* Ttf();

}  // namespace platform::sdl
