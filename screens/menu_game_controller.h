#pragma once
// The game controller's node as the start-up screen builds it: the controller with its counting
// pictures and tutorial hand, and below it the audio controller with its clips and two sources.

#include "platform/node.h"

namespace game {

// Adds the configured game controller (and the audio controller under it) to `node`.
void ConfigureGameControllerNode(platform::Node& node);
// A template of the same node, for the main menu's fallback when the controller has gone.
platform::Template GameControllerTemplate();

}  // namespace game
