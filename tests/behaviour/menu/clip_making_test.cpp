// When the sounds are made: none before the main menu's first frame, a slice a frame after it, and
// any cue wanted sooner made on the spot, so the child never hears a silent or a cut-off cue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menu_test_support.h"
#include "presentation/audio_controller.h"
#include "presentation/synth.h"

namespace {

using game::AudioController;
using game::ZorvikAudio;
using platform::AudioEvent;

// The clip the controller's table holds for the cue.
std::shared_ptr<const platform::AudioClip> TableClip(ZorvikAudio cue) {
  for (const game::AudioContainer& entry : AudioController::Instance()->_audioContent)
    if (entry.Key == cue) return entry.Audio;
  return nullptr;
}

// The cue's sound made all at once, straight from its tune.
std::vector<float> MadeAtOnce(ZorvikAudio cue) {
  for (const auto& [c, tune] : game::synth::GameTunes())
    if (c == cue) return game::synth::Render(tune);
  return {};
}

int ClipsStillInTheMaking() {
  int n = 0;
  for (const game::AudioContainer& entry : AudioController::Instance()->_audioContent)
    if (game::synth::InTheMaking(entry.Audio.get())) ++n;
  return n;
}

TEST(ClipMaking, NothingIsMadeBeforeTheMenusFirstFrameAndEverythingIsMadeWellBeforeTheTheme) {
  GameHarness game;
  game.Boot();  // the one frame that opens and draws the main menu
  ASSERT_NE(AudioController::Instance(), nullptr);
  const auto& table = AudioController::Instance()->_audioContent;
  ASSERT_EQ(table.size(), 10u);  // one a cue
  for (const game::AudioContainer& entry : table) {
    SCOPED_TRACE(entry.Audio->name);
    EXPECT_FALSE(entry.Audio->name.empty());  // named from the start
    EXPECT_TRUE(entry.Audio->samples.empty());
  }
  EXPECT_EQ(ClipsStillInTheMaking(), 10);

  // Made a little at a time: the first frame after makes the menu's click, not the theme.
  game.RunFrames(1);
  EXPECT_FALSE(game::synth::InTheMaking(TableClip(ZorvikAudio::ButtonPress).get()));
  EXPECT_TRUE(game::synth::InTheMaking(TableClip(ZorvikAudio::TolvenarixTheme).get()));
  int frames = 1;
  while (ClipsStillInTheMaking() > 0 && frames < 600) {
    game.RunFrames(1);
    ++frames;
  }
  EXPECT_GT(frames, 10);
  EXPECT_LT(frames, 150);  // all made within two and a half seconds of the menu
  for (const auto& e : game.AudioLog()) EXPECT_NE(e.clip, "TolvenarixTheme");  // the theme is not due yet
}

TEST(ClipMaking, TheClipsMadeFrameByFrameAreTheSameSoundsAsMadeAtOnce) {
  GameHarness game;
  menu_test::BootToMenu(game);
  game.RunSeconds(2.5f);
  ASSERT_EQ(ClipsStillInTheMaking(), 0);
  for (const game::AudioContainer& entry : AudioController::Instance()->_audioContent) {
    SCOPED_TRACE(entry.Audio->name);
    const std::vector<float> expected = MadeAtOnce(entry.Key);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(entry.Audio->samples, expected);
    EXPECT_EQ(entry.Audio->sampleRate, game::synth::kSampleRate);
  }
}

// A cue asked for on the very first frame the child could ask for it, before the slices reach it.
class EarlyCue : public ::testing::TestWithParam<ZorvikAudio> {};

TEST_P(EarlyCue, IsMadeOnTheSpotAndPlaysWholeAtThatMoment) {
  const ZorvikAudio cue = GetParam();
  GameHarness game;
  game.Boot();
  AudioController* audio = AudioController::Instance();
  ASSERT_TRUE(game::synth::InTheMaking(TableClip(cue).get()));
  const size_t before = game.AudioLog().size();
  const double askedAt = game.World().UnscaledTime();
  std::shared_ptr<const platform::AudioClip> clip;
  if (cue == ZorvikAudio::TolvenarixTheme) {
    audio->PlayMusic(0.0f);
    game.RunFrames(1);  // a routine waits at least until the next frame
    clip = audio->_musicSource->clip;
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(audio->_musicSource->IsPlaying());
  } else {
    audio->PlayAudio(cue, 0.0f);
    clip = TableClip(cue);
    EXPECT_TRUE(audio->_soundSource->IsPlaying());
  }
  ASSERT_GT(game.AudioLog().size(), before);
  const AudioEvent& played = game.AudioLog().back();
  EXPECT_EQ(played.clip, clip->name);
  EXPECT_LE(played.time - askedAt, 1.5 / 60.0);
  EXPECT_FALSE(game::synth::InTheMaking(clip.get()));
  EXPECT_EQ(clip->samples, MadeAtOnce(cue));
  // Only the cue asked for was made at once; the rest still come a slice a frame.
  EXPECT_GE(ClipsStillInTheMaking(), 5);
}

std::string CueName(const ::testing::TestParamInfo<ZorvikAudio>& info) {
  for (const auto& [cue, tune] : game::synth::GameTunes())
    if (cue == info.param) return tune.name;
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Cues, EarlyCue,
                         ::testing::Values(ZorvikAudio::AfterProcess, ZorvikAudio::GamePlayStart,
                                           ZorvikAudio::ButtonPress, ZorvikAudio::PickNumber,
                                           ZorvikAudio::DropNumber, ZorvikAudio::SlideNumberLine,
                                           ZorvikAudio::TolvenarixTheme, ZorvikAudio::TryAgain,
                                           ZorvikAudio::Fanfare),
                         CueName);

TEST(ClipMaking, TappingAnExerciseOnTheMenusFirstFramePlaysBothCuesWhole) {
  GameHarness game;
  game.Boot();
  const size_t before = game.AudioLog().size();
  game.Tap(menu_test::Node(game, "AdditionTwoButton"));
  const auto cues = menu_test::OneShots(game, before);
  ASSERT_GE(cues.size(), 2u);
  EXPECT_EQ(cues[0].clip, "ButtonPress");
  EXPECT_EQ(cues[1].clip, "GamePlayStart");
  for (ZorvikAudio cue : {ZorvikAudio::ButtonPress, ZorvikAudio::GamePlayStart})
    EXPECT_EQ(TableClip(cue)->samples, MadeAtOnce(cue));
  // The start cue rings on for more than a few frames: it was handed over whole.
  game.RunFrames(30);
  EXPECT_TRUE(AudioController::Instance()->_soundSource->IsPlaying());
}

}  // namespace
