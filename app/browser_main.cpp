// numberpath in the browser. The page hands over the parameters of its address as options of one
// argument each ("--seed=7"); one the game refuses is left out with one warning and the rest play.
// The browser drives the frames: each display frame runs BrowserFrame, which hands the events
// that came before it to the game and runs one frame, until the game is over.

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"

namespace {

// Lives as long as the page: main returns to the browser while the game goes on.
game::Application& App() {
  static game::Application app;
  return app;
}

void BrowserFrame() {
  game::Application& app = App();
  SDL_Event event;
  while (SDL_PollEvent(&event)) app.HandleEvent(event);
  if (app.Frame()) return;
  emscripten_cancel_main_loop();
  app.Quit();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::vector<std::string> skipped;
  game::CommandLineOptions options = game::ParseEachOption(args, skipped).options;
  for (const std::string& why : skipped) std::fprintf(stderr, "warning: %s\n", why.c_str());
  // The game's information lines go to the console too: they tell a parent's helper, and the
  // browser tests, what the game did.
  options.verbose = true;
  if (App().Init(options) != 0) return 1;
  emscripten_set_main_loop(BrowserFrame, 0, 1);
  return 0;
}
