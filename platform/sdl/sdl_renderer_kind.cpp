/*
 * Tells SDL's software renderer by the name it reports; a failed query counts as false.
 */
#include "platform/sdl/sdl_renderer_kind.h"

#include <SDL.h>

#include <cstring>

namespace platform::sdl {

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

}  // namespace platform::sdl
