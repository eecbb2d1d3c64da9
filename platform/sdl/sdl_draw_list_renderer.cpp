#include "platform/sdl/sdl_draw_list_renderer.h"

#include <SDL.h>

#include <cmath>

#include "platform/sdl/sdl_font_source.h"

namespace platform::sdl {

namespace {

Uint8 Channel(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 1.0f) return 255;
  return static_cast<Uint8>(v * 255.0f + 0.5f);
}

SDL_Vertex ToSdl(const DrawVertex& v) {
  SDL_Vertex out;
  out.position = SDL_FPoint{v.x, v.y};
  out.color = SDL_Color{Channel(v.color.r), Channel(v.color.g), Channel(v.color.b), Channel(v.color.a)};
  out.tex_coord = SDL_FPoint{v.u, v.v};
  return out;
}

}  // namespace

SdlDrawListRenderer::SdlDrawListRenderer(SDL_Renderer* renderer, SdlFontSource* font, Log* log)
    : _renderer(renderer), _font(font), _sprites(renderer, log) {}

SdlDrawListRenderer::~SdlDrawListRenderer() {
  if (_font) _font->ReleaseTextures();
}

void SdlDrawListRenderer::Draw(const DrawList& list) {
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);

  const size_t vertexCount = list.vertices.size();
  _vertices.resize(vertexCount);
  for (size_t i = 0; i < vertexCount; ++i) _vertices[i] = ToSdl(list.vertices[i]);

  bool clipping = false;
  for (const DrawCommand& command : list.commands) {
    if (command.indexCount == 0) continue;
    if (static_cast<size_t>(command.firstIndex) + command.indexCount > list.indices.size()) continue;
    SDL_Texture* texture = nullptr;
    float scaleU = 1.0f, scaleV = 1.0f;
    if (command.kind == DrawCommand::Kind::Picture) {
      if (!command.sprite) continue;
      texture = _sprites.Texture(*command.sprite, command.rasterWidth, command.rasterHeight);
      if (!texture) continue;
    } else if (command.kind == DrawCommand::Kind::Glyphs) {
      if (!_font) continue;
      texture = _font->AtlasTexture(_renderer, command.fontPixelSize, command.bold, scaleU, scaleV);
      if (!texture) continue;
    }

    if (command.clipped) {
      // Whole pixels that cover the clip rectangle; an empty clip hides the command.
      int x0 = static_cast<int>(std::floor(command.clip.x));
      int y0 = static_cast<int>(std::floor(command.clip.y));
      int x1 = static_cast<int>(std::ceil(command.clip.x + command.clip.width));
      int y1 = static_cast<int>(std::ceil(command.clip.y + command.clip.height));
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
      SDL_RenderSetClipRect(_renderer, &rect);
      clipping = true;
    } else if (clipping) {
      SDL_RenderSetClipRect(_renderer, nullptr);
      clipping = false;
    }

    // Only the command's own span of vertices goes to SDL, with its indices rebased onto it.
    uint32_t lowest = UINT32_MAX, highest = 0;
    for (uint32_t i = 0; i < command.indexCount; ++i) {
      uint32_t index = list.indices[command.firstIndex + i];
      lowest = index < lowest ? index : lowest;
      highest = index > highest ? index : highest;
    }
    if (highest >= vertexCount) continue;
    _indices.resize(command.indexCount);
    for (uint32_t i = 0; i < command.indexCount; ++i)
      _indices[i] = static_cast<int>(list.indices[command.firstIndex + i] - lowest);
    if (command.kind == DrawCommand::Kind::Glyphs) {
      // Atlas coordinates are handed out in the font's fixed virtual space. Glyph quads are the
      // atlas's own pixel size; on whole pixels every texel lands on one pixel and stays sharp.
      for (uint32_t i = lowest; i <= highest; ++i) {
        const DrawVertex& v = list.vertices[i];
        _vertices[i].tex_coord = SDL_FPoint{v.u * scaleU, v.v * scaleV};
        _vertices[i].position = SDL_FPoint{std::round(v.x), std::round(v.y)};
      }
    }
    SDL_RenderGeometry(_renderer, texture, _vertices.data() + lowest, static_cast<int>(highest - lowest + 1),
                       _indices.data(), static_cast<int>(_indices.size()));
  }
  if (clipping) SDL_RenderSetClipRect(_renderer, nullptr);
  _sprites.EndFrame();
  if (_font) _font->EndFrame();
}

}  // namespace platform::sdl
