// numberpath: parse the command line, then run the game.

#include <cstdio>

#include "app/application.h"
#include "app/command_line.h"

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
  return game::RunApplication(parsed.options);
}
