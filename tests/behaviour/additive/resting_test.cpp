// A still exercise screen lets the window's loop rest: with its pieces in place and nothing
// touched, nothing in it moves by itself, so the world waits on the child alone; a tile picked up
// wakes it at once; the tutorial hand, which moves all the time, keeps it awake.
#include <gtest/gtest.h>

#include "additive_support.h"
#include "platform/component.h"
#include "platform/world.h"

namespace {

using additive_test::Screen;

TEST(RestingExercise, AStillScreenWaitsOnTheChildAloneAndATouchWakesIt) {
  Screen s("Addition_2");
  s.WaitForSlideIn();
  s.H().RunSeconds(8.0f);  // the instruction said and heard to its end
  platform::World& world = s.H().World();
  EXPECT_GE(world.SecondsUntilDue(), platform::kNothingDue) << "nothing on a still screen is timed";
  // Resting for a whole second at a time changes nothing the child sees.
  s.H().Rest();
  const uint64_t revision = world.DrawRevision();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.H().Rest(), 1.0f);
  EXPECT_EQ(world.DrawRevision(), revision);
  // A finger on a tile is handled in the very next frame.
  s.H().PointerDown(platform::Vec2{});
  EXPECT_EQ(world.SecondsUntilDue(), 0.0);
  s.H().PointerUp(platform::Vec2{});
}

TEST(RestingExercise, TheTutorialHandKeepsTheWorldAwake) {
  Screen s("Addition_2", {});
  s.WaitForSlideIn();
  s.H().RunSeconds(2.0f);
  ASSERT_NE(s.Hand(), nullptr);
  for (int i = 0; i < 120; ++i) {
    s.H().RunFrames(1);
    ASSERT_EQ(s.H().World().SecondsUntilDue(), 0.0) << "frame " << i << ": the hand moves every frame";
  }
}

}  // namespace
