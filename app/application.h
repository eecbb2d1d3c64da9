#pragma once
// The numberpath application: builds the world on the SDL backend and runs the frame loop, or
// renders one screen to a PNG in screenshot mode.

#include <string>

#include "app/command_line.h"

namespace game {

// Runs the game with checked options; returns the process exit code (0, or 1 on a failure to
// start or to write the screenshot).
int RunApplication(const CommandLineOptions& options);

}  // namespace game
