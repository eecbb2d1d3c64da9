// The bare SDL2 page: the least that a browser program on SDL2 does to show frames, and the
// baseline of the browser benchmarks. It opens a window that fills the canvas at the device's pixel
// ratio, clears it from emscripten_set_main_loop through SDL's accelerated renderer (WebGL), and
// tells the page when its first frame is presented (the page's onScreen hook, as the game does,
// under the screen name "Bare").
//
// The browser tests check their own runner with it: it logs each pointer and key event it gets
// ("bare: mouse down 120 80", "bare: finger up 640 360", "bare: key Escape") and its command line,
// paints a square where the pointer is held, and with --data-dir=DIR counts the taps in
// DIR/taps.txt across visits.

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

namespace {

struct Bare {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool presented = false;
  bool held = false;
  int x = 0, y = 0;  // window units, where the pointer is held
  std::string tapsFile;
  int taps = 0;
};

Bare bare;

void CountTap() {
  if (bare.tapsFile.empty()) return;
  ++bare.taps;
  if (FILE* f = std::fopen(bare.tapsFile.c_str(), "w")) {
    std::fprintf(f, "%d\n", bare.taps);
    std::fclose(f);
  }
  EM_ASM(if (Module['persistDataFolder']) Module['persistDataFolder'](););
  std::printf("bare: taps stored %d\n", bare.taps);
}

void Handle(const SDL_Event& e) {
  int w = 0, h = 0;
  SDL_GetWindowSize(bare.window, &w, &h);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      bare.held = e.type == SDL_MOUSEBUTTONDOWN;
      bare.x = e.button.x;
      bare.y = e.button.y;
      std::printf("bare: mouse %s %d %d\n", bare.held ? "down" : "up", e.button.x, e.button.y);
      if (!bare.held) CountTap();
      break;
    case SDL_MOUSEMOTION:
      if (!bare.held) break;
      bare.x = e.motion.x;
      bare.y = e.motion.y;
      std::printf("bare: mouse move %d %d\n", e.motion.x, e.motion.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const char* what = e.type == SDL_FINGERDOWN ? "down" : e.type == SDL_FINGERUP ? "up" : "move";
      bare.held = e.type != SDL_FINGERUP;
      bare.x = static_cast<int>(e.tfinger.x * static_cast<float>(w));
      bare.y = static_cast<int>(e.tfinger.y * static_cast<float>(h));
      std::printf("bare: finger %s %d %d\n", what, bare.x, bare.y);
      if (e.type == SDL_FINGERUP) CountTap();
      break;
    }
    case SDL_KEYDOWN:
      std::printf("bare: key %s\n", SDL_GetKeyName(e.key.keysym.sym));
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(bare.renderer, &pw, &ph);
        std::printf("bare: size %d %d, %d %d pixels\n", e.window.data1, e.window.data2, pw, ph);
      }
      break;
    default:
      break;
  }
}

void Frame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
  int pw = 0, ph = 0, w = 1, h = 1;
  SDL_GetRendererOutputSize(bare.renderer, &pw, &ph);
  SDL_GetWindowSize(bare.window, &w, &h);
  SDL_SetRenderDrawColor(bare.renderer, 0xFF, 0xF6, 0xE5, 0xFF);
  SDL_RenderClear(bare.renderer);
  if (bare.held) {
    // A square of 40 window units, in drawable pixels.
    const float scale = static_cast<float>(pw) / static_cast<float>(w);
    const int side = static_cast<int>(40 * scale);
    SDL_Rect r{static_cast<int>(static_cast<float>(bare.x) * scale) - side / 2,
               static_cast<int>(static_cast<float>(bare.y) * scale) - side / 2, side, side};
    SDL_SetRenderDrawColor(bare.renderer, 0x1F, 0x78, 0xD1, 0xFF);
    SDL_RenderFillRect(bare.renderer, &r);
  }
  SDL_RenderPresent(bare.renderer);
  if (!bare.presented) {
    bare.presented = true;
    std::printf("bare: first frame presented, %dx%d pixels for %dx%d\n", pw, ph, w, h);
    EM_ASM(if (Module['onScreen']) Module['onScreen']('Bare'););
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string line = "bare: arguments";
  for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
  std::printf("%s\n", line.c_str());
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--data-dir=", 0) == 0) bare.tapsFile = arg.substr(11) + "/taps.txt";
  }
  if (!bare.tapsFile.empty()) {
    if (FILE* f = std::fopen(bare.tapsFile.c_str(), "r")) {
      if (std::fscanf(f, "%d", &bare.taps) != 1) bare.taps = 0;
      std::fclose(f);
    }
    std::printf("bare: taps found %d\n", bare.taps);
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare: SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  bare.window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  bare.renderer = bare.window ? SDL_CreateRenderer(bare.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!bare.renderer) {
    std::fprintf(stderr, "bare: no renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(bare.renderer, &info) == 0) std::printf("bare: renderer %s\n", info.name);
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
