// The main menu at rest: the owl blinks and turns its head on timers of its own, so the world
// tells the window's loop to wait no longer than the owl's next move, and a rest of that length
// brings the move about in that very step: resting never makes the owl late.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "menu_test_support.h"
#include "platform/world.h"
#include "presentation/head_animator.h"

namespace {

TEST(RestingMenu, TheOwlsNextMoveBoundsTheRestAndComesOnTime) {
  GameHarness game;
  menu_test::BootToMenu(game);
  game.RunSeconds(4.0f);  // the clips made, the theme started
  game::HeadAnimator* owl = game.FindComponent<game::HeadAnimator>();
  ASSERT_NE(owl, nullptr);
  platform::World& world = game.World();
  platform::Node* eyelid = game.Find("MascotLeftEyelid");
  ASSERT_NE(eyelid, nullptr);
  int blinks = 0;
  for (int i = 0; i < 3000 && blinks < 3; ++i) {
    const double due = world.SecondsUntilDue();
    // (A timer below zero: the eyes are closed, and the world runs every frame.)
    ASSERT_LE(due, std::max(0.0f, owl->BlinkTimer()) + 1e-3) << "the rest may not pass the next blink";
    const bool blinkDue = std::fabs(due - owl->BlinkTimer()) < 1e-3 && due <= 1.0 && !eyelid->ActiveSelf();
    game.Rest();
    if (blinkDue) {
      EXPECT_TRUE(eyelid->ActiveSelf()) << "the blink due at the end of the rest closes the eyes in that step";
      ++blinks;
    }
  }
  EXPECT_EQ(blinks, 3);
}

}  // namespace
