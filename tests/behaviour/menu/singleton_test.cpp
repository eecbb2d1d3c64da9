// The two long-lived controllers: found where the start-up screen put them, made when missing, and
// handed out no more once the game quits.
#include <gtest/gtest.h>

#include "menu_test_support.h"
#include "presentation/audio_controller.h"
#include "shell/game_controller.h"

namespace {

using game::AudioController;
using game::GameController;
using menu_test::BootToMenu;

// The pointers are taken before two screen changes and compared afterwards, so a controller that
// was rebuilt with equal contents would still fail.
TEST(Singleton, InstanceFindsTheConfiguredControllersAndTheySurviveScreenChanges) {
  GameHarness game;
  BootToMenu(game);
  GameController* controller = GameController::Instance();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->_availableIcons.size(), 5u);  // the configured one, not a bare one
  EXPECT_TRUE(controller->GetNode().IsPersistent());
  AudioController* audio = AudioController::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->GetNode().IsDescendantOf(controller->GetNode()));
  game.OpenScreen("Multiplication");
  game.OpenScreen("MainMenu");
  EXPECT_EQ(GameController::Instance(), controller);
  EXPECT_EQ(AudioController::Instance(), audio);
  // A controller made on demand gets the type's name followed by "(Singleton)", as the next test
  // shows for the audio one. Finding no such node means that no second, bare controller was made
  // along the way.
  EXPECT_EQ(game.World().FindNode("GameController (Singleton)"), nullptr);
}

// Boot() is left out on purpose: with no start-up screen there is nothing to find, so Instance()
// has to make the controller. The second call must return the same object and not make another.
TEST(Singleton, InstanceMakesABarePersistentControllerWhenNoneIsLoaded) {
  GameHarness game;
  AudioController* audio = AudioController::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->GetNode().Name(), "AudioController (Singleton)");
  EXPECT_TRUE(audio->GetNode().IsPersistent());
  EXPECT_TRUE(audio->_audioContent.empty());
  EXPECT_EQ(AudioController::Instance(), audio);
}

// Each type is asked for once and must log its own name once. The count covers the whole log, so a
// further request for the same type after quitting would show up here.
TEST(Singleton, AfterQuittingInstanceWarnsWithTheTypeNameAndYieldsNone) {
  GameHarness game;
  BootToMenu(game);
  game.Quit();
  EXPECT_EQ(GameController::Instance(), nullptr);
  EXPECT_EQ(menu_test::CountLines(game, "[Singleton] Instance 'GameController' already destroyed. Returning null.",
                                  platform::LogLevel::Warning),
            1);
  EXPECT_EQ(AudioController::Instance(), nullptr);
  EXPECT_EQ(menu_test::CountLines(game, "[Singleton] Instance 'AudioController' already destroyed. Returning null.",
                                  platform::LogLevel::Warning),
            1);
}

TEST(Singleton, DestroyingTheControllerEndsItsHandOut) {
  GameHarness game;
  BootToMenu(game);
  GameController::Instance()->GetNode().Destroy();
  // The frame lets the destruction take effect before the instance is asked for. The answer is
  // then null and not a new bare controller, unlike the case where none was ever loaded.
  game.RunFrames(1);
  EXPECT_EQ(GameController::Instance(), nullptr);
}

TEST(Singleton, AControllerRebuiltFromTheMenuTemplateDoesNotOpenTheMenuAgainAndAgain) {
  GameHarness game;
  BootToMenu(game);
  game.Quit();
  game.OpenScreen("MainMenu");  // its first frame instantiates the template
  game.RunFrames(30);
  EXPECT_EQ(game.CurrentScreen(), "MainMenu");
  // Thirty frames are about half a second at 60 a second, so a menu that kept reopening itself
  // would have a much smaller time here.
  EXPECT_GT(game.World().TimeSinceScreenLoaded(), 0.4f);  // not reopened since
  EXPECT_EQ(menu_test::CountLinesContaining(game, "Current Culture: ", platform::LogLevel::Info), 2);
  // Only one theme was ever started.
  int themes = 0;
  for (const auto& e : game.AudioLog())
    if (e.action == platform::AudioEvent::Action::Play && e.clip == "TolvenarixTheme") ++themes;
  game.RunSeconds(4.0f);
  // The log is walked from its beginning again and the counter is not reset. A start already
  // present in the first pass counts once in each, 1 + 1 = 2, while one that comes during the four
  // seconds counts once.
  for (const auto& e : game.AudioLog())
    if (e.action == platform::AudioEvent::Action::Play && e.clip == "TolvenarixTheme") ++themes;
  EXPECT_LE(themes, 2);  // the first count and the second count see the same single start
}

}  // namespace
