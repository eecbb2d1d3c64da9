#pragma once
// Draws the engine's draw list with SDL_RenderGeometry: solid triangles, pictures rasterised at
// the size they are drawn, and glyph quads from the font's atlases, each with its clip rectangle.

#include <cstdint>
#include <vector>

#include <SDL_rect.h>

#include "platform/draw_list.h"
#include "platform/sdl/sdl_font_source.h"
#include "platform/sdl/sdl_sprite_cache.h"
#include "platform/sdl/text_raster_cache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;
struct SDL_Color;

namespace platform {
class Log;
struct Sprite;
}

namespace platform::sdl {

class RunPicture;

class SdlDrawListRenderer {
 public:
  // `font` may be null (no text is drawn); no pointer is owned. `surface`: the surface a software
  // renderer was made for, which it then draws pictures into itself (a software renderer on a
  // window draws them into the window's pixels).
  SdlDrawListRenderer(SDL_Renderer* renderer, SdlFontSource* font, Log* log, SDL_Surface* surface = nullptr);
  ~SdlDrawListRenderer();
  SdlDrawListRenderer(const SdlDrawListRenderer&) = delete;
  SdlDrawListRenderer& operator=(const SdlDrawListRenderer&) = delete;

  // Clears the target and draws the list (window pixels, top-left origin); does not present.
  void Draw(const DrawList& list);
  SdlSpriteCache& Sprites() { return _sprites; }
  TextRasterCache& TextRasters() { return _text; }

 private:
  // Draws two triangles (six indices) as one fill or copy when they make an upright rectangle
  // of one colour (after the triangles pending); false when they do not (nothing drawn).
  // A picture the renderer draws into the target's pixels itself: spans, or a glyph atlas's alpha.
  struct DirectSource {
    const SpanPicture* spans = nullptr;
    const SdlFontSource::Coverage* glyphs = nullptr;
    explicit operator bool() const { return spans || glyphs; }
  };
  // `sprite`: the picture the texture shows (its slice borders matter), or null. With a direct
  // source, which draws in place of the texture (that one only draws the triangles waiting),
  // false also when it cannot draw the rectangle (mirrored, stretched and not flat): the caller
  // draws it from a texture.
  bool DrawAsRect(const DrawList& list, const uint32_t* six, SDL_Texture* texture, const DirectSource& direct, float scaleU,
                  float scaleV, const Sprite* sprite);
  // Draws the part `src` of a direct source at (x, y), texel for pixel, into the target's pixels.
  void DrawDirect(const DirectSource& direct, const SDL_Rect& src, int x, int y, const SDL_Color& tint);
  // Finds this frame's target pixels, where pictures kept as spans are drawn (none: from textures).
  void FindTarget();
  void SetClip(const SDL_Rect* rect);
  void FlushTriangles(SDL_Texture* texture);
  // Draws a label of one colour with glyphs that are not upright (curved text) from its picture,
  // made once it has stayed the same (software renderer); false when it is not drawn.
  bool DrawAsRaster(const DrawList& list, const DrawCommand& command, const uint32_t* indices);
  TextRaster MakeRaster(const DrawList& list, const DrawCommand& command, const uint32_t* indices, uint64_t key, int x,
                          int y, int w, int h);
  // Draws two triangles (six indices) as the runs' fills when they show the whole picture the
  // right way round at its own size; false when they do not (nothing drawn).
  bool DrawRuns(const DrawList& list, const uint32_t* six, RunPicture& runs);
  // Where the runs land when the two triangles show the whole picture the right way round at its
  // own size (a pixel either way), and their tint; false when they do not.
  static bool PlaceRuns(const DrawList& list, const uint32_t* six, const RunPicture& runs, int& x0, int& y0, SDL_Color& tint);
  // Whether the list's first command is a backdrop of runs that covers the whole target opaquely.
  bool CoversTarget(const DrawList& list);
  // Draws a stretched piece of a sliced picture as plain fills when it is flat along the way it
  // stretches (software renderer); false when it is not (nothing drawn).
  bool DrawFlat(const void* picture, const SDL_Rect& src, const SDL_FRect& dst, const SDL_Color& tint);
  // Sets how the texture is sampled when stretched (an SDL_ScaleMode). A texture's mode is read
  // when the queued copies are drawn, so the queue is drawn first whenever the mode changes.
  void UseScaleMode(SDL_Texture* texture, int mode);

  SDL_Renderer* _renderer;
  SdlFontSource* _font;
  SdlSpriteCache _sprites;
  TextRasterCache _text;
  bool _software = false;
  SDL_Surface* _surface;       // the software renderer's own surface, or null (the window's)
  bool _direct = false;        // pictures are kept as spans and drawn into the target's pixels
  DirectTarget _target;        // this frame's (no pixels: draw from textures)
  PixelRect _clip;              // the clip in force, in target pixels
  std::vector<SDL_Vertex> _triangles;
  std::vector<FlatFill> _fills;
  std::vector<SDL_Rect> _rects;
};

}  // namespace platform::sdl
