// What survives from one run to the next: the ten settings, their defaults and how they are read.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "menu_test_support.h"
#include "shell/consistent_data.h"

namespace {

using menu_test::BootToMenu;

// The whole stored map is compared, so a missing key, an extra key or a changed default each fail
// the test, and a new setting has to be added here as well. No stored values are handed to the
// harness, which is what makes this a first run.
TEST(Settings, AFirstRunStoresDefaultsUnderAllTenKeysOnceTheMenuIsOpen) {
  GameHarness game;
  BootToMenu(game);
  const std::map<std::string, int> expected = {
      {"Music", 1},       {"Sound", 1},       {"SelectedIcon", 0}, {"addTutorial", 0},   {"subTutorial", 0},
      {"multTutorial", 0}, {"divTutorial", 0}, {"compTutorial", 0}, {"rythmTutorial", 0}, {"Voice", 1},
  };
  EXPECT_EQ(game.StoredSettings(), expected);
  EXPECT_TRUE(game::ConsistentData::MusicOn());
  EXPECT_TRUE(game::ConsistentData::SoundOn());
  EXPECT_EQ(game::ConsistentData::SelectedIconIndex(), 0);
}

// Boot() is used here instead of BootToMenu() to look at the moment before loading. Both flags
// read off then, although their default is on, and the store is still empty. A single frame is
// enough to load the defaults, so code that runs earlier must not take an off reading for the
// player's choice.
TEST(Settings, MusicAndSoundReadOffUntilTheMenuHasLoadedThem) {
  GameHarness game;
  game.Boot();  // the menu is built; its first frame has not run yet
  EXPECT_FALSE(game::ConsistentData::MusicOn());
  EXPECT_FALSE(game::ConsistentData::SoundOn());
  EXPECT_TRUE(game.StoredSettings().empty());
  game.RunFrames(1);
  EXPECT_TRUE(game::ConsistentData::MusicOn());
  EXPECT_TRUE(game::ConsistentData::SoundOn());
}

// Only a stored 1 is true; anything else reads as false and is written back as 0.
struct StoredBool {
  const char* key;
  // The raw number put in the store before the game starts; 0 and 1 are the regular values, while
  // 2, -1, 3 and 7 stand in for odd ones.
  int stored;
  // SoundOn and ComparisonTutorial also have an overload that takes a bool and sets the value;
  // this pointer's type picks the one without arguments, which reads.
  bool (*read)();
  // The value expected in the store after loading, 0 or 1. It also gives the expected reading: on
  // exactly when it is 1.
  int writtenBack;
};

class StoredBoolSettings : public ::testing::TestWithParam<StoredBool> {};

// Only the one key is stored before the boot. For {"subTutorial", 3} the getter must return false
// and the store must hold 0 afterwards, so the odd 3 is gone once the menu has loaded.
TEST_P(StoredBoolSettings, OnlyAStoredOneReadsAsOnAndOddValuesAreWrittenBack) {
  const StoredBool& c = GetParam();
  GameHarness::Options options;
  options.stored = {{c.key, c.stored}};
  GameHarness game(options);
  BootToMenu(game);
  EXPECT_EQ(c.read(), c.writtenBack == 1);
  EXPECT_EQ(game.StoredSettings().at(c.key), c.writtenBack);
}

// Keys occur more than once in the list, and gtest needs unique test names, so the case's index is
// added: the two Music cases become Music_0 and Music_1.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredBoolSettings,
    ::testing::Values(StoredBool{"Music", 2, &game::ConsistentData::MusicOn, 0},
                      StoredBool{"Music", 0, &game::ConsistentData::MusicOn, 0},
                      StoredBool{"Sound", -1, &game::ConsistentData::SoundOn, 0},
                      StoredBool{"Sound", 1, &game::ConsistentData::SoundOn, 1},
                      StoredBool{"addTutorial", 1, &game::ConsistentData::AdditionTutorial, 1},
                      StoredBool{"subTutorial", 3, &game::ConsistentData::SubtractionTutorial, 0},
                      StoredBool{"multTutorial", 1, &game::ConsistentData::MultiplicationTutorial, 1},
                      StoredBool{"divTutorial", 1, &game::ConsistentData::DivisionTutorial, 1},
                      StoredBool{"compTutorial", 1, &game::ConsistentData::ComparisonTutorial, 1},
                      StoredBool{"rythmTutorial", 7, &game::ConsistentData::RythmicalTutorial, 0},
                      StoredBool{"Voice", 1, &game::ConsistentData::VoiceOn, 1},
                      StoredBool{"Voice", 0, &game::ConsistentData::VoiceOn, 0},
                      StoredBool{"Voice", 2, &game::ConsistentData::VoiceOn, 0}),
    [](const auto& info) { return std::string(info.param.key) + "_" + std::to_string(info.index); });

// The older map has nine keys and no Voice. The expected result is that same map plus Voice = 1,
// compared whole, so values that differ from the defaults, such as Music 0 and SelectedIcon 3,
// must not be reset while the missing key is filled in.
TEST(Settings, AFileFromBeforeTheVoiceLoadsWithTheVoiceOnAndKeepsItsOtherKeys) {
  const std::map<std::string, int> older = {
      {"Music", 0},       {"Sound", 1},       {"SelectedIcon", 3}, {"addTutorial", 1},   {"subTutorial", 0},
      {"multTutorial", 1}, {"divTutorial", 0}, {"compTutorial", 1}, {"rythmTutorial", 0},
  };
  GameHarness::Options options;
  options.stored = older;
  GameHarness game(options);
  BootToMenu(game);
  EXPECT_TRUE(game::ConsistentData::VoiceOn());
  std::map<std::string, int> expected = older;
  expected["Voice"] = 1;
  EXPECT_EQ(game.StoredSettings(), expected);
}

// Loading does no range check on the index: 7 comes back as 7 and stays in the store, although the
// configured controller in singleton_test.cpp has five icons, 0 to 4. Code that uses the index to
// pick an icon cannot count on it being in range.
TEST(Settings, AStoredIconIndexIsTakenUnchanged) {
  GameHarness::Options options;
  options.stored = {{"SelectedIcon", 7}};
  GameHarness game(options);
  BootToMenu(game);
  EXPECT_EQ(game::ConsistentData::SelectedIconIndex(), 7);
  EXPECT_EQ(game.StoredSettings().at("SelectedIcon"), 7);
}

TEST(Settings, EverySetWritesAtOnceAndTheToggleEventsFireEvenWithoutAChange) {
  GameHarness game;
  BootToMenu(game);
  int soundEvents = 0;
  bool lastSound = false;
  // The address of a local serves as the key, which is needed again to unsubscribe. The event
  // outlives this test's locals and the lambda refers to them, so the subscription must end before
  // they go out of scope.
  const auto key = platform::ListenerKey::Of(&soundEvents);
  game::ConsistentData::SoundToggleChanged.Subscribe(key, [&](bool on) {
    ++soundEvents;
    lastSound = on;
  });
  // Writing through the world's settings bypasses ConsistentData, whose own value stays on. The
  // set that follows is therefore no change in memory, and only a set that writes regardless can
  // turn the 5 back into 1.
  game.World().Settings().SetInt("Sound", 5);  // scribble over the stored value
  game::ConsistentData::SetSoundOn(true);      // the value it already has
  EXPECT_EQ(soundEvents, 1);
  EXPECT_TRUE(lastSound);
  EXPECT_EQ(game.StoredSettings().at("Sound"), 1);
  game.World().Settings().SetInt("Sound", 5);
  game::ConsistentData::SoundOn(true);  // the property-style set writes and announces too
  EXPECT_EQ(soundEvents, 2);
  EXPECT_EQ(game.StoredSettings().at("Sound"), 1);

  // Tutorial flags write through but raise nothing.
  game::ConsistentData::SetDivisionTutorial(true);
  EXPECT_EQ(game.StoredSettings().at("divTutorial"), 1);
  game::ConsistentData::ComparisonTutorial(true);
  EXPECT_TRUE(game::ConsistentData::ComparisonTutorial());
  EXPECT_EQ(game.StoredSettings().at("compTutorial"), 1);
  // Still two, one for each of the sound sets above; the tutorial sets in between added none.
  EXPECT_EQ(soundEvents, 2);
  game::ConsistentData::SoundToggleChanged.Unsubscribe(key);
}

// The listeners are added after the menu has opened, so the load done at boot leaves no letters in
// the string and only the explicit Load() is recorded.
TEST(Settings, LoadRaisesMusicSoundAndIconOnceEachInThatOrder) {
  GameHarness game;
  BootToMenu(game);
  std::string order;
  const auto key = platform::ListenerKey::Of(&order);
  game::ConsistentData::MusicToggleChanged.Subscribe(key, [&](bool) { order += "M"; });
  game::ConsistentData::SoundToggleChanged.Subscribe(key, [&](bool) { order += "S"; });
  game::ConsistentData::SelectedIconChanged.Subscribe(key, [&](int) { order += "I"; });
  game::ConsistentData::Load();
  // Comparing the exact string checks the order and the number of events together: a music event
  // raised twice would give "MMSI".
  EXPECT_EQ(order, "MSI");
  game::ConsistentData::MusicToggleChanged.Unsubscribe(key);
  game::ConsistentData::SoundToggleChanged.Unsubscribe(key);
  game::ConsistentData::SelectedIconChanged.Unsubscribe(key);
}

// Music was loaded as on during the boot, and the direct write of 0 does not touch that loaded
// value. Reading off at the end is thus possible only if opening the menu reads the store again.
TEST(Settings, ReturningToTheMenuLoadsTheStoredValuesAgain) {
  GameHarness game;
  BootToMenu(game);
  game.OpenScreen("Multiplication");
  game.World().Settings().SetInt("Music", 0);  // as if written behind the game's back
  game.OpenScreen("MainMenu");
  game.RunFrames(1);
  EXPECT_FALSE(game::ConsistentData::MusicOn());
}

}  // namespace
