#pragma once
// The one game of a headless benchmark process, through GameHarness: booted, its start-up settled,
// and a player that drives it a frame at a time. One per process, so that the long-lived
// controllers start once.

#include <functional>

#include "bench/game_scenes.h"
#include "testing/game_harness.h"

namespace game_bench {

struct HarnessGame {
  GameHarness harness;
  // One frame of the game; a benchmark may wrap it (to time each frame) once the game is up.
  std::function<void()> frame = [this] { harness.RunFrames(1); };
  Player player{harness.World(), [this] { frame(); }};
  HarnessGame() {
    harness.Boot();
    SettleStartUp(player);
  }
  HarnessGame(const HarnessGame&) = delete;
  HarnessGame& operator=(const HarnessGame&) = delete;
};

inline HarnessGame& TheHarnessGame() {
  static HarnessGame game;
  return game;
}

}  // namespace game_bench
