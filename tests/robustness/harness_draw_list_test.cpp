// The harness's draw list when frames only tick: built on demand for the tree as it stands, never
// one left over from an earlier frame.
#include <gtest/gtest.h>

#include "platform/draw_list.h"
#include "testing/game_harness.h"

namespace {

platform::DrawList BuiltNow(GameHarness& game) {
  platform::DrawList list;
  game.World().BuildDrawList(list);
  return list;
}

TEST(HarnessDrawList, FramesThatOnlyTickStillShowTheTreeAsItStands) {
  GameHarness::Options options;
  options.drawEveryFrame = false;
  GameHarness game(options);
  game.Boot();
  game.RunSeconds(1.0f);
  const platform::DrawList menu = game.LastDrawList();
  EXPECT_FALSE(menu.commands.empty());
  EXPECT_TRUE(menu.SameAs(BuiltNow(game)));

  // The settings panel opens: the next list shows it, not the menu of a second ago.
  platform::Node* button = game.Find("SettingsButton");
  ASSERT_NE(button, nullptr);
  game.Tap(*button);
  game.RunSeconds(1.0f);
  const platform::DrawList& withPanel = game.LastDrawList();
  EXPECT_FALSE(withPanel.SameAs(menu));
  EXPECT_TRUE(withPanel.SameAs(BuiltNow(game)));
}

TEST(HarnessDrawList, DrawingEveryFrameKeepsTheListOfTheLastFrame) {
  GameHarness game;
  ASSERT_TRUE(game.GetOptions().drawEveryFrame);
  game.Boot();
  game.RunSeconds(0.5f);
  EXPECT_TRUE(game.LastDrawList().SameAs(BuiltNow(game)));
  // Switched off mid-run, the next list still follows the frames that ran since.
  game.SetDrawEveryFrame(false);
  platform::Node* button = game.Find("SettingsButton");
  ASSERT_NE(button, nullptr);
  const platform::DrawList before = game.LastDrawList();
  game.Tap(*button);
  game.RunSeconds(1.0f);
  EXPECT_FALSE(game.LastDrawList().SameAs(before));
  EXPECT_TRUE(game.LastDrawList().SameAs(BuiltNow(game)));
}

}  // namespace
