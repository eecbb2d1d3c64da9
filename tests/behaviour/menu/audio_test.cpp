// What the child hears: the theme after start-up, the cues of the menu, and how the settings mute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "menu_test_support.h"
#include "presentation/audio_controller.h"
#include "presentation/synth.h"
#include "shell/consistent_data.h"

namespace {

using game::AudioController;
using game::ZorvikAudio;
using platform::AudioEvent;
using menu_test::BootToMenu;
using menu_test::OneShots;

// Walks the log from its beginning and stops at the first match, so a clip started twice gives its
// earliest start. Entries with an action other than Play are passed over even when the clip
// matches. Null means the clip was never started. The pointer leads into the log itself, so read
// it before running frames that may add entries.
const AudioEvent* FirstPlay(const GameHarness& game, const std::string& clip) {
  for (const AudioEvent& e : game.AudioLog())
    if (e.action == AudioEvent::Action::Play && e.clip == clip) return &e;
  return nullptr;
}

TEST(Audio, TheThemeStartsOnTheMusicSourceThreeSecondsAfterStartUpAndIsSilentUntilTheMenuUnmutesIt) {
  GameHarness game;
  game.Boot();
  // From start-up until the menu's load both sources are muted.
  AudioController* audio = AudioController::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->_musicSource->Mute());
  EXPECT_TRUE(audio->_soundSource->Mute());
  // Boot leaves both sources muted and this one frame lifts the mutes, so the checks above must
  // come before it.
  game.RunFrames(1);
  EXPECT_FALSE(audio->_musicSource->Mute());
  EXPECT_FALSE(audio->_soundSource->Mute());

  // The first look falls about half a second before the theme is due and the second about half a
  // second after, so the start has to lie between them.
  game.RunSeconds(2.5f);
  EXPECT_EQ(FirstPlay(game, "TolvenarixTheme"), nullptr);
  game.RunSeconds(1.0f);
  const AudioEvent* theme = FirstPlay(game, "TolvenarixTheme");
  ASSERT_NE(theme, nullptr);
  EXPECT_EQ(theme->source, "MusicSource");
  EXPECT_FALSE(theme->muted);
  // The controller's first frame is the harness's first frame (t = 1/60): three seconds later.
  EXPECT_NEAR(theme->time, 3.0 + 1.0 / 60.0, 1.5 / 60.0);
}

TEST(Audio, TheThemeIsMadeDuringTheWaitAndIsCompleteWhenItStarts) {
  GameHarness game;
  BootToMenu(game);
  game.RunSeconds(2.5f);
  EXPECT_FALSE(game::synth::BakeSome(0));  // nothing left to make before the theme is due
  game.RunSeconds(1.0f);
  auto clip = AudioController::Instance()->_musicSource->clip;
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "TolvenarixTheme");
  // Sixteen bars of four beats are 64 beats. At 140 beats a minute they last 64 * 60 / 140, about
  // 27.4 seconds, the shortest theme accepted here.
  EXPECT_GE(clip->Seconds(), 16 * 4 * 60.0f / 140.0f);
  EXPECT_TRUE(AudioController::Instance()->_musicSource->loop);
}

TEST(Audio, WithMusicStoredOffTheThemePlaysOnAMutedSource) {
  GameHarness::Options options;
  // The setting goes in through the options because it has to be stored before the game starts and
  // reads it.
  options.stored = {{"Music", 0}};
  GameHarness game(options);
  BootToMenu(game);
  game.RunSeconds(3.5f);
  const AudioEvent* theme = FirstPlay(game, "TolvenarixTheme");
  ASSERT_NE(theme, nullptr);
  // The start is logged all the same: the setting mutes the source and does not hold the theme
  // back, so music switched on later can be heard without a new start.
  EXPECT_TRUE(theme->muted);
}

// Every exercise card opens its screen and plays the button cue and the start cue together.
struct ExerciseCase {
  const char* button;
  // Names the case in the test output too, so it must be unique and hold only letters, digits and
  // underscores.
  const char* screen;
};

class ExerciseButtons : public ::testing::TestWithParam<ExerciseCase> {};

TEST_P(ExerciseButtons, OpenTheirScreenWithTheButtonAndStartCuesHeardOverIt) {
  GameHarness game;
  BootToMenu(game);
  // Marks the end of the log before the tap. Cues from start-up lie below this index and are not
  // counted.
  const size_t before = game.AudioLog().size();
  game.Tap(menu_test::Node(game, GetParam().button));
  EXPECT_EQ(game.CurrentScreen(), GetParam().screen);
  const auto cues = OneShots(game, before);
  // At least two, since the new screen may add cues of its own. The assert stops the test here,
  // before a short list is indexed below.
  ASSERT_GE(cues.size(), 2u);
  EXPECT_EQ(cues[0].clip, "ButtonPress");
  EXPECT_EQ(cues[1].clip, "GamePlayStart");
  EXPECT_EQ(cues[0].source, "SoundSource");
  // Both cues are logged in the same frame, so their times are equal exactly and need no
  // tolerance.
  EXPECT_EQ(cues[0].time, cues[1].time);
  // The controller outlives the menu: both cues still sound on the new screen.
  game.RunFrames(6);
  EXPECT_EQ(game.CurrentScreen(), GetParam().screen);
  EXPECT_NE(AudioController::Instance(), nullptr);
  EXPECT_TRUE(AudioController::Instance()->_soundSource->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Menu, ExerciseButtons,
    ::testing::Values(ExerciseCase{"AdditionTwoButton", "Addition_2"}, ExerciseCase{"AdditionThreeButton", "Addition_3"},
                      ExerciseCase{"SubtractionButton", "Subtraction"},
                      ExerciseCase{"MultiplicationButton", "Multiplication"},
                      ExerciseCase{"DivisionButton", "Division"}, ExerciseCase{"ComparisonButton", "Comparison"},
                      ExerciseCase{"RythmicalButton", "Rythmical"}),
    [](const auto& info) { return std::string(info.param.screen); });

TEST(Audio, TheExitButtonHeldClicksAndQuitsAndLaterRequestsAreDropped) {
  GameHarness game;
  BootToMenu(game);
  // The hold-off is waited out before the log is marked and the pointer goes down, so the hold
  // starts clear of it.
  game.RunSeconds(platform::kPressHoldOffSeconds);
  const size_t before = game.AudioLog().size();
  const platform::Vec2 quit = GameHarness::CenterOf(menu_test::Node(game, "ExitButton"));
  game.PointerDown(quit);
  // No release follows: the quit has to come from the hold itself, while the pointer is still
  // down.
  game.RunSeconds(1.1f);
  EXPECT_TRUE(game.World().QuitRequested());
  auto cues = OneShots(game, before);
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].clip, "ButtonPress");
  const size_t afterQuit = game.AudioLog().size();
  // The static call is made after the quit, when it must return quietly and add no one-shot to the
  // log.
  AudioController::Play(ZorvikAudio::DropNumber);
  EXPECT_EQ(OneShots(game, afterQuit).size(), 0u);
}

TEST(Audio, ADelayedCuePlaysAfterItsDelayEvenAcrossAScreenChange) {
  GameHarness game;
  BootToMenu(game);
  const size_t before = game.AudioLog().size();
  // Asked for while the menu is still open, so the half-second wait begins on one screen and ends
  // on another.
  AudioController::Instance()->PlayAudio(ZorvikAudio::AfterProcess, 0.5f);
  game.OpenScreen("Multiplication");
  // The looks come at 0.3 and 0.7 seconds, on either side of the 0.5 second delay.
  game.RunSeconds(0.3f);
  EXPECT_TRUE(OneShots(game, before).empty());
  game.RunSeconds(0.4f);
  auto cues = OneShots(game, before);
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].clip, "AfterProcess");
}

TEST(Audio, SwitchingMusicOffAndOnMutesTheThemeWithoutRestartingIt) {
  GameHarness game;
  BootToMenu(game);
  game.RunSeconds(3.5f);
  const size_t before = game.AudioLog().size();
  // No frame runs between the switch and the check: the mute has to change inside the call.
  game::ConsistentData::SetMusicOn(false);
  EXPECT_TRUE(AudioController::Instance()->_musicSource->Mute());
  game::ConsistentData::SetMusicOn(true);
  EXPECT_FALSE(AudioController::Instance()->_musicSource->Mute());
  // Other entries are allowed here. Only a Play or a Stop would mean that the theme had been
  // started afresh.
  for (size_t i = before; i < game.AudioLog().size(); ++i) {
    EXPECT_NE(game.AudioLog()[i].action, AudioEvent::Action::Play);
    EXPECT_NE(game.AudioLog()[i].action, AudioEvent::Action::Stop);
  }
}

TEST(Audio, PlayMusicWhileTheThemePlaysStopsItAndStartsItAgainAfterTheDelay) {
  GameHarness game;
  BootToMenu(game);
  game.RunSeconds(3.5f);
  const size_t before = game.AudioLog().size();
  AudioController::Instance()->PlayMusic(1.0f);
  game.RunSeconds(0.9f);
  // Not even the Stop is logged yet: the old theme plays on through the wait and is stopped only
  // when the delay is over.
  EXPECT_EQ(game.AudioLog().size(), before);
  game.RunSeconds(0.2f);
  // The two entries read below must exist first. Their order matters as well: the Stop comes
  // directly before the new Play.
  ASSERT_GE(game.AudioLog().size(), before + 2);
  EXPECT_EQ(game.AudioLog()[before].action, AudioEvent::Action::Stop);
  EXPECT_EQ(game.AudioLog()[before + 1].action, AudioEvent::Action::Play);
  EXPECT_EQ(game.AudioLog()[before + 1].clip, "TolvenarixTheme");
}

TEST(Audio, ALaterEntryForTheSameCueWinsAndACueWithoutAClipPlaysNothingAndWarnsOnce) {
  GameHarness game;
  BootToMenu(game);
  AudioController* audio = AudioController::Instance();
  auto other = std::make_shared<platform::AudioClip>();
  other->name = "OtherPop";
  other->samples.assign(441, 0.0f);
  // Goes in behind the entry the table already has for this cue, so the key is there twice and the
  // order decides.
  audio->_audioContent.push_back({ZorvikAudio::ButtonPress, other});
  // Drop the slide cue from the table.
  std::erase_if(audio->_audioContent, [](const game::AudioContainer& c) { return c.Key == ZorvikAudio::SlideNumberLine; });
  // Comes after both edits, so that the changed table is the one taken up.
  audio->Initialize();
  const size_t before = game.AudioLog().size();
  audio->PlayAudio(ZorvikAudio::ButtonPress, 0.0f);
  // Asked for twice, so that the count at the end can tell one warning a cue from one warning a
  // call.
  audio->PlayAudio(ZorvikAudio::SlideNumberLine, 0.0f);
  audio->PlayAudio(ZorvikAudio::SlideNumberLine, 0.0f);
  auto cues = OneShots(game, before);
  ASSERT_EQ(cues.size(), 1u);
  EXPECT_EQ(cues[0].clip, "OtherPop");
  EXPECT_EQ(menu_test::CountLinesContaining(game, "SlideNumberLine", platform::LogLevel::Warning), 1);
}

// The sounds themselves: every cue has a clip, short cues stay short and none is startling.
TEST(Audio, EveryCueHasASynthesisedClipAtAGentleLevel) {
  const auto& clips = game::synth::GameClips();
  ASSERT_EQ(clips.size(), 10u);  // one a cue
  for (const auto& [cue, clip] : clips) {
    SCOPED_TRACE(clip->name);
    ASSERT_FALSE(clip->samples.empty());
    float peak = 0.0f;
    // The absolute value counts a swing below zero as much as one above it.
    for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.2f);   // audible
    EXPECT_LE(peak, 0.6f);   // never startling
    if (cue == ZorvikAudio::TolvenarixTheme) {
      EXPECT_GE(clip->Seconds(), 16 * 4 * 60.0f / 140.0f);  // sixteen bars even at a brisk tempo
    } else {
      EXPECT_LT(clip->Seconds(), 4.0f);
      EXPECT_EQ(clip->samples.back(), 0.0f);  // ends on silence: no click at its end
    }
  }
}

// A miss is told softly, an exercise done with a fanfare a child notices (no softer than a step's
// chime) that has rung out within two seconds.
TEST(Audio, TryAgainIsSoftAndTheFanfareIsShortAndItsOwn) {
  // The map shares ownership of the clips, which keeps the references taken below valid. A cue
  // missing from it makes at() throw, which fails the test.
  std::map<ZorvikAudio, std::shared_ptr<const platform::AudioClip>> clips;
  for (const auto& [cue, clip] : game::synth::GameClips()) clips[cue] = clip;
  auto peakOf = [](const platform::AudioClip& clip) {
    float peak = 0.0f;
    for (float v : clip.samples) peak = std::max(peak, std::fabs(v));
    return peak;
  };
  const platform::AudioClip& tryAgain = *clips.at(ZorvikAudio::TryAgain);
  const platform::AudioClip& fanfare = *clips.at(ZorvikAudio::Fanfare);
  const platform::AudioClip& chime = *clips.at(ZorvikAudio::AfterProcess);
  // Softness is measured against another cue and not a fixed level, so both may be made louder or
  // quieter together.
  EXPECT_LT(peakOf(tryAgain), peakOf(*clips.at(ZorvikAudio::DropNumber)));
  EXPECT_LT(tryAgain.Seconds(), 1.0f);
  EXPECT_GT(fanfare.Seconds(), 1.0f);
  EXPECT_LT(fanfare.Seconds(), 2.0f);
  EXPECT_GE(peakOf(fanfare), peakOf(chime));
}

TEST(Audio, TheThemeLoopsWithoutAStepAtItsSeam) {
  for (const auto& [cue, clip] : game::synth::GameClips()) {
    // The other cues are left out because they end on silence and are not looped.
    if (cue != ZorvikAudio::TolvenarixTheme) continue;
    const auto& s = clip->samples;
    // The jump from the last sample back to the first is no bigger than the tune's ordinary steps.
    float largestStep = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    // With a largest step of 0.03 the seam may jump by 0.015 at most. Once the largest step passes
    // 0.04, the fixed limit of 0.02 on the next line is the tighter one.
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep * 0.5f);
    EXPECT_LT(std::fabs(s.front() - s.back()), 0.02f);
  }
}

}  // namespace
