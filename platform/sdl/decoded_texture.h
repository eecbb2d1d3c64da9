#pragma once
// A texture made from a picture kept in a form of its own (runs, spans) that decodes its rows.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::sdl {

// A texture of a picture kept as runs or spans, its rows decoded a few at a time (so that no
// second picture-sized buffer is needed) over `background` (where rows have not come).
template <typename Picture>
inline SDL_Texture* DecodedTexture(SDL_Renderer* renderer, const Picture& picture, uint32_t format, uint32_t background) {
  const int w = picture.Width(), h = picture.Height();
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  constexpr int kRows = 64;
  std::vector<uint32_t> rows(static_cast<size_t>(w) * kRows, background);
  for (int top = 0; top < h; top += kRows) {
    const int count = std::min(kRows, h - top);
    picture.Decode(top, count, rows.data(), w);
    SDL_Rect area{0, top, w, count};
    SDL_UpdateTexture(texture, &area, rows.data(), w * 4);
  }
  return texture;
}


}  // namespace platform::sdl
