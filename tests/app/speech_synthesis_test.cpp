// The desktop voice on the real speech library: each language's sentence is synthesised, heard at
// a plausible length and not silent, Turkish and English sound different, and every fault (no
// voice data, no voice for a language, no audio device) leaves the game quiet with one warning.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/recording_speech.h"
#include "platform/log.h"
#include "platform/sdl/espeak_synthesizer.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_speech_output.h"
#include "presentation/voice/phrases.h"

namespace {

using platform::sdl::EspeakSynthesizer;
using platform::sdl::SdlAudioOutput;
using platform::sdl::SdlSpeechOutput;

float Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

struct Sentence {
  const char* language;
  game::Language game;
};
void PrintTo(const Sentence& s, std::ostream* os) { *os << s.language; }

class RealSynthesis : public ::testing::TestWithParam<Sentence> {};

TEST_P(RealSynthesis, TheClosingSentenceIsHeardAtAPlausibleLength) {
  const Sentence& c = GetParam();
  const std::string text = game::phrases::Quotient(c.game, 23, 5);
  EspeakSynthesizer synthesizer;
  std::vector<float> samples;
  const EspeakSynthesizer::Outcome outcome = synthesizer.Synthesize(text, c.language, samples);
  ASSERT_EQ(outcome.fault, EspeakSynthesizer::Fault::None) << outcome.why;
  ASSERT_GT(synthesizer.SampleRate(), 8000);
  const double seconds = static_cast<double>(samples.size()) / synthesizer.SampleRate();
  // A sentence of some forty letters at a calm rate: between half and twice what the recording
  // voice of the tests reckons, and well clear of silence.
  const double reckoned = platform::RecordingSpeech::Duration(text);
  EXPECT_GT(seconds, reckoned * 0.5) << text;
  EXPECT_LT(seconds, reckoned * 2.0) << text;
  EXPECT_GT(Rms(samples), 0.05f);
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  EXPECT_LE(peak, 0.81f);
  EXPECT_GT(peak, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Languages, RealSynthesis,
                         ::testing::Values(Sentence{"tr", game::Language::TR}, Sentence{"en", game::Language::EN}),
                         [](const auto& info) { return std::string(info.param.language); });

TEST(RealSynthesis, TurkishAndEnglishSoundDifferent) {
  EspeakSynthesizer synthesizer;
  std::vector<float> tr, en, trAgain;
  // The same letters in both voices: "on" is ten in Turkish.
  ASSERT_EQ(synthesizer.Synthesize("on", "tr", tr).fault, EspeakSynthesizer::Fault::None);
  ASSERT_EQ(synthesizer.Synthesize("on", "en", en).fault, EspeakSynthesizer::Fault::None);
  ASSERT_EQ(synthesizer.Synthesize("on", "tr", trAgain).fault, EspeakSynthesizer::Fault::None);
  // The Turkish voice comes back after the English one: the same word at the same length.
  EXPECT_NEAR(static_cast<double>(trAgain.size()), static_cast<double>(tr.size()), tr.size() * 0.05);
  EXPECT_NE(tr, en);
  // And the sentences the child hears differ in length as much as in words.
  std::vector<float> sumTr, sumEn;
  ASSERT_EQ(synthesizer.Synthesize(game::phrases::Sum(game::Language::TR, 3, 4), "tr", sumTr).fault,
            EspeakSynthesizer::Fault::None);
  ASSERT_EQ(synthesizer.Synthesize(game::phrases::Sum(game::Language::EN, 3, 4), "en", sumEn).fault,
            EspeakSynthesizer::Fault::None);
  EXPECT_NE(sumTr.size(), sumEn.size());
}

// The speech output on an audio output that never opened its device: phrases are made on the
// worker, kept, and "heard" by the clock.
TEST(DesktopVoice, PreparedPhrasesAreKeptAndSaidWithoutADevice) {
  SdlAudioOutput audio;
  platform::Log log;
  SdlSpeechOutput speech(audio);
  speech.SetLog(&log);
  EXPECT_FALSE(speech.IsSpeaking());
  for (const char* word : {"bir", "iki", "üç"}) speech.Prepare(word, "tr");
  ASSERT_TRUE(speech.WaitUntilIdle(10.0));
  EXPECT_TRUE(speech.IsReady("üç", "tr"));
  EXPECT_FALSE(speech.IsReady("üç", "en"));
  EXPECT_GT(speech.KeptBytes(), 0u);
  speech.Say("üç", "tr");
  EXPECT_TRUE(speech.IsSpeaking());  // at once: it was ready
  const double seconds = static_cast<double>(speech.SamplesOf("üç", "tr").size()) / speech.SampleRate();
  SDL_Delay(static_cast<Uint32>(seconds * 1000.0) + 50);
  EXPECT_FALSE(speech.IsSpeaking());
  // Said before it was made: speaking from the call, heard once the worker has made it.
  speech.Say("dört", "tr");
  EXPECT_TRUE(speech.IsSpeaking());
  ASSERT_TRUE(speech.WaitUntilIdle(10.0));
  speech.Update();
  EXPECT_TRUE(speech.IsSpeaking());
  speech.Stop();
  EXPECT_FALSE(speech.IsSpeaking());
  EXPECT_TRUE(log.Lines().empty());
}

TEST(DesktopVoice, OnTheMixerAPhraseHasAVoiceOfItsOwn) {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudioOutput audio;
  std::string why = audio.Open();
  if (!why.empty()) GTEST_SKIP() << why;
  SdlSpeechOutput speech(audio);
  speech.Prepare("seven", "en");
  ASSERT_TRUE(speech.WaitUntilIdle(10.0));
  speech.Say("seven", "en");
  EXPECT_TRUE(speech.IsSpeaking());
  speech.Say("three plus four is seven", "en");  // replaces: one voice at a time
  speech.Update();
  ASSERT_TRUE(speech.WaitUntilIdle(10.0));
  speech.Update();
  EXPECT_TRUE(speech.IsSpeaking());
  speech.Stop();
  EXPECT_FALSE(speech.IsSpeaking());
}

TEST(DesktopVoice, ALanguageWithoutAVoiceIsQuietWithOneWarning) {
  SdlAudioOutput audio;
  platform::Log log;
  SdlSpeechOutput speech(audio);
  speech.SetLog(&log);
  speech.Say("bonjour", "zz");
  ASSERT_TRUE(speech.WaitUntilIdle(10.0));
  speech.Update();
  EXPECT_FALSE(speech.IsSpeaking());
  speech.Say("encore", "zz");  // not asked of the library again
  EXPECT_FALSE(speech.IsSpeaking());
  speech.Update();
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("no voice for the language 'zz'"), std::string::npos) << log.Lines()[0].text;
  // The other languages go on.
  speech.Say("yedi", "tr");
  ASSERT_TRUE(speech.WaitUntilIdle(10.0));
  EXPECT_TRUE(speech.IsReady("yedi", "tr"));
}

TEST(DesktopVoice, WithoutVoiceDataNothingIsSaidAndOneWarningIsWritten) {
  // A data folder that holds no voice data at all (a missing folder would send the library to its
  // own).
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("np-voice-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "espeak-ng-data");
  SdlAudioOutput audio;
  platform::Log log;
  SdlSpeechOutput speech(audio, folder.string());
  speech.SetLog(&log);
  speech.Prepare("yedi", "tr");
  speech.Say("seven", "en");
  ASSERT_TRUE(speech.WaitUntilIdle(10.0));
  speech.Update();
  EXPECT_FALSE(speech.IsSpeaking());
  speech.Say("eight", "en");
  speech.Update();
  EXPECT_FALSE(speech.IsSpeaking());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Warning);
  EXPECT_NE(log.Lines()[0].text.find("no voice data"), std::string::npos) << log.Lines()[0].text;
  std::filesystem::remove_all(folder);
}

}  // namespace
