// The game's own mixer: what reaches the speaker when voices start, overlap, loop, end and go
// quiet, without an audio device.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sdl/voice_mixer.h"

namespace {

using platform::sdl::VoiceMixer;

// The samples are shared and const, so a clip of one value makes each mixed frame simply the sum
// of value times gain.
VoiceMixer::Samples Constant(size_t count, float value) {
  return std::make_shared<const std::vector<float>>(count, value);
}

// Sample i holds i / 100, so a mixed value tells which position was read: 0.10 is sample 10.
VoiceMixer::Samples Ramp(size_t count) {
  auto v = std::make_shared<std::vector<float>>();
  for (size_t i = 0; i < count; ++i) v->push_back(static_cast<float>(i) / 100.0f);
  return v;
}

// The buffer starts at 99, far outside the mixer's range, so a frame left unwritten or added to
// instead of overwritten shows up in the expectations.
std::vector<float> Mix(VoiceMixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames), 99.0f);
  mixer.Mix(out.data(), frames);
  return out;
}

// Two owners, as the music and the sound sources are.
const int owners[2] = {0, 0};
// Owners are told apart by address, not by value: both ints are 0, but two elements of one array
// have distinct addresses.
const void* const music = &owners[0];
const void* const sound = &owners[1];

TEST(VoiceMixer, OverlappingVoicesAddUpAndTheSumStaysWithinRange) {
  VoiceMixer mixer;
  mixer.Start(music, Constant(8, 0.25f), 1.0, true, 1.0f);
  mixer.Start(sound, Constant(4, 0.5f), 1.0, false, 0.5f);
  std::vector<float> out = Mix(mixer, 6);
  EXPECT_FLOAT_EQ(out[0], 0.5f);   // 0.25 + 0.5 * 0.5
  EXPECT_FLOAT_EQ(out[3], 0.5f);
  EXPECT_FLOAT_EQ(out[4], 0.25f);  // the one-shot has ended
  // The one-shot ended inside the six frames just mixed and is no longer counted, with no further
  // call needed.
  EXPECT_EQ(mixer.Voices(sound), 0);
  EXPECT_EQ(mixer.Voices(music), 1);

  // Four voices at 0.9 add up to 3.6, which has to come out as exactly 1.
  VoiceMixer loud;
  for (int i = 0; i < 4; ++i) loud.Start(sound, Constant(4, 0.9f), 1.0, false, 1.0f);
  for (float v : Mix(loud, 4)) EXPECT_EQ(v, 1.0f);
}

TEST(VoiceMixer, ALoopWrapsAroundAndAOneShotEndsOnItsLastSample) {
  VoiceMixer mixer;
  const uint64_t theme = mixer.Start(music, Ramp(3), 1.0, true, 1.0f);
  const uint64_t pop = mixer.Start(sound, Ramp(3), 1.0, false, 1.0f);
  std::vector<float> out = Mix(mixer, 7);
  // Frame 2 is 0.02 from each voice; at frame 3 the loop is back at sample 0 and the one-shot adds
  // nothing more.
  const float expected[] = {0.0f, 0.02f, 0.04f, 0.0f, 0.01f, 0.02f, 0.0f};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(out[static_cast<size_t>(i)], expected[i]) << i;
  EXPECT_TRUE(mixer.IsPlaying(theme));
  EXPECT_FALSE(mixer.IsPlaying(pop));
}

TEST(VoiceMixer, AMutedVoiceGoesOnSilentlyAndComesBackWhereItWouldBe) {
  VoiceMixer mixer;
  mixer.Start(music, Ramp(100), 1.0, false, 1.0f);
  mixer.SetGain(music, 0.0f);
  for (float v : Mix(mixer, 10)) EXPECT_EQ(v, 0.0f);
  mixer.SetGain(music, 1.0f);
  // Ten frames passed at gain 0, so the next one is sample 10, not sample 0.
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.10f);
}

TEST(VoiceMixer, AClipAtHalfTheRateIsReadBetweenItsSamples) {
  VoiceMixer mixer;
  mixer.Start(sound, Ramp(3), 0.5, false, 1.0f);
  std::vector<float> out = Mix(mixer, 7);
  // Frame i reads position i * 0.5: frame 3 falls at 1.5, halfway between 0.01 and 0.02. Frame 5,
  // at 2.5, has no next sample and holds the last; frame 6 reaches 3, the end.
  const float expected[] = {0.0f, 0.005f, 0.01f, 0.015f, 0.02f, 0.02f, 0.0f};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(out[static_cast<size_t>(i)], expected[i], 1e-6f) << i;
}

TEST(VoiceMixer, StoppingSilencesOnlyThatVoiceAndAFullMixerSkipsNewCues) {
  VoiceMixer mixer;
  const uint64_t theme = mixer.Start(music, Constant(1000, 0.1f), 1.0, true, 1.0f);
  mixer.Start(music, Constant(1000, 0.2f), 1.0, false, 1.0f);
  mixer.Stop(theme);
  EXPECT_FALSE(mixer.IsPlaying(theme));
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.2f);
  mixer.StopOwner(music);
  EXPECT_EQ(Mix(mixer, 1)[0], 0.0f);

  // Filling every place relies on StopOwner having freed the music's voice; nothing is mixed in
  // between, so none of these ends early.
  for (int i = 0; i < VoiceMixer::kMaxVoices; ++i) EXPECT_NE(mixer.Start(sound, Constant(10, 0.0f), 1.0, false, 1.0f), 0u);
  EXPECT_EQ(mixer.Start(sound, Constant(10, 0.0f), 1.0, false, 1.0f), 0u);
  EXPECT_EQ(mixer.Voices(sound), VoiceMixer::kMaxVoices);
  // Nothing to play, a stopped rate or no samples: no voice.
  VoiceMixer other;
  // This mixer is empty, so a 0 comes from the arguments and not from a lack of room.
  EXPECT_EQ(other.Start(sound, nullptr, 1.0, false, 1.0f), 0u);
  EXPECT_EQ(other.Start(sound, Constant(0, 0.0f), 1.0, false, 1.0f), 0u);
  EXPECT_EQ(other.Start(sound, Constant(4, 0.0f), 0.0, false, 1.0f), 0u);
}

}  // namespace
