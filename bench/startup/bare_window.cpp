// The yardstick for the game's start-up: a bare SDL2 program that opens a window and a renderer,
// draws one triangle and presents once.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  int width = argc > 2 ? std::atoi(argv[1]) : 1920;
  int height = argc > 2 ? std::atoi(argv[2]) : 1080;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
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
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
