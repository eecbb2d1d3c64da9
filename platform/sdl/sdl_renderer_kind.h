#pragma once
// Which of SDL's renderers draws: the software one is drawn for in its own ways (fills for flat
// pieces, runs for backdrops, textures made cleared).

struct SDL_Renderer;

namespace platform::sdl {

// True for SDL's software renderer (into a window or a surface); false for null or any other.
bool IsSoftwareRenderer(SDL_Renderer* renderer);

}  // namespace platform::sdl
