#pragma once
// The numberpath application: builds the world on the SDL backend and runs the frame loop, or
// renders one screen to a PNG in screenshot mode.

#include <string>

#include "app/command_line.h"

namespace game {

// Runs the game with parsed options; returns the process exit code (0, 1 on a failure to start
// or to write the screenshot, 2 on an unknown screen name).
int RunApplication(const CommandLineOptions& options);

}  // namespace game
