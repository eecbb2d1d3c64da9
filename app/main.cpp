// numberpath: parse the command line, then run the game.

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/application.h"
#include "app/command_line.h"
#include "platform/sdl/sdl_pixel_memory.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // The picture workers would each get a heap of their own; two are plenty and cost 4 MB less.
  mallopt(M_ARENA_MAX, 2);
#endif
  // Before anything else touches SDL.
  platform::sdl::UseLargePagesForPixels();
  game::CommandLineResult parsed = game::ParseCommandLine(argc, argv);
  if (!parsed.ok) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(game::CommandLineHelp().c_str(), stdout);
    return 0;
  }
  return game::RunApplication(parsed.options);
}
