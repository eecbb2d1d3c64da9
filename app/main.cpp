// numberpath: parse the command line, then run the game: Init, then frames with the events that
// came before each, until a frame says the game is over.

#include <SDL.h>

#include <cstdio>

#include "app/application.h"
#include "app/command_line.h"
#include "app/package_info.h"

int main(int argc, char** argv) {
  game::CommandLineResult parsed = game::ParseCommandLine(argc, argv);
  if (!parsed.ok) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(game::CommandLineHelp().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("numberpath %s\n", game::kVersion);
    return 0;
  }
  game::Application app;
  if (const int code = app.Init(parsed.options); code != 0) return code;
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) app.HandleEvent(event);
    if (!app.Frame()) break;
    app.WaitForNextFrame();
  }
  return app.Quit();
}
