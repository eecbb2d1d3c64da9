// The yardsticks for the game's start-up: bare SDL2 programs that open a window, draw one
// triangle and present once. `bare_window renderer W H` presents through an accelerated SDL
// renderer (what the texture renderer starts on); `bare_window surface W H` through the window's
// surface with framebuffer acceleration off (what the compositor starts on).

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "bare_window: %s: %s\n", what, SDL_GetError());
  return 1;
}

int ThroughRenderer(SDL_Window* window, int width, int height) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) return Fail("no accelerated renderer");
  SDL_SetRenderDrawColor(renderer, 255, 246, 229, 255);
  SDL_RenderClear(renderer);
  const SDL_Vertex triangle[3] = {
      {{width * 0.5f, height * 0.2f}, {230, 57, 70, 255}, {0, 0}},
      {{width * 0.8f, height * 0.8f}, {230, 57, 70, 255}, {0, 0}},
      {{width * 0.2f, height * 0.8f}, {230, 57, 70, 255}, {0, 0}},
  };
  SDL_RenderGeometry(renderer, nullptr, triangle, 3, nullptr, 0);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  return 0;
}

int ThroughSurface(SDL_Window* window, int width, int height) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return Fail("no window surface");
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 246, 229));
  const SDL_Rect box{width / 5, height / 5, width * 3 / 5, height * 3 / 5};
  SDL_FillRect(surface, &box, SDL_MapRGB(surface->format, 230, 57, 70));
  return SDL_UpdateWindowSurface(window) == 0 ? 0 : Fail("no update");
}

}  // namespace

int main(int argc, char** argv) {
  const bool surface = argc > 1 && std::strcmp(argv[1], "surface") == 0;
  const int width = argc > 3 ? std::atoi(argv[2]) : 1920;
  const int height = argc > 3 ? std::atoi(argv[3]) : 1080;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no video");
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (!window) return Fail("no window");
  const int code = surface ? ThroughSurface(window, width, height) : ThroughRenderer(window, width, height);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return code;
}
