#include "platform/sdl/espeak_synthesizer.h"

#include <cmath>

#include "platform/sdl/espeak_library.h"

namespace platform::sdl {

namespace {

constexpr float kPeak = 0.8f;
constexpr float kMostGain = 4.0f;

// The library hands its samples over in pieces; the phrase's own buffer rides in the events.
int Collect(short* wave, int count, espeak_EVENT* events) {
  if (!wave || count <= 0 || !events) return 0;
  auto* samples = static_cast<std::vector<float>*>(events->user_data);
  if (!samples) return 0;
  samples->reserve(samples->size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) samples->push_back(static_cast<float>(wave[i]) / 32768.0f);
  return 0;  // 0: go on
}

// Brings the loudest sample near kPeak, so that the voice sits over the music like the cues do.
void Normalise(std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::fabs(s) > peak ? std::fabs(s) : peak;
  if (!(peak > 0.0f)) return;
  float gain = kPeak / peak;
  if (gain > kMostGain) gain = kMostGain;
  for (float& s : samples) s *= gain;
}

// The library pads a phrase with silence at both ends: cut to a few milliseconds, so that the
// voice is heard sooner, the music comes back sooner and less is kept.
void TrimSilence(std::vector<float>& samples, int rate) {
  constexpr float kQuiet = 0.004f;
  const size_t lead = static_cast<size_t>(rate) / 200;  // 5 ms
  const size_t tail = static_cast<size_t>(rate) / 25;   // 40 ms
  size_t first = 0;
  while (first < samples.size() && std::fabs(samples[first]) < kQuiet) ++first;
  if (first == samples.size()) return;  // all quiet: left as it is, the caller tells
  size_t last = samples.size();
  while (last > first && std::fabs(samples[last - 1]) < kQuiet) --last;
  first = first > lead ? first - lead : 0;
  last = last + tail < samples.size() ? last + tail : samples.size();
  samples.erase(samples.begin() + static_cast<long>(last), samples.end());
  samples.erase(samples.begin(), samples.begin() + static_cast<long>(first));
}

}  // namespace

EspeakSynthesizer::~EspeakSynthesizer() {
  std::string why;
  if (_sampleRate > 0)
    if (const EspeakLibrary* lib = Espeak(why)) lib->Terminate();
}

std::string EspeakSynthesizer::Open() {
  if (_tried) return _openError;
  _tried = true;
  const EspeakLibrary* lib = Espeak(_openError);
  if (!lib) return _openError;
  // Without DONT_EXIT the library ends the whole process when its data is missing.
  const int rate = lib->Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, _dataFolder.empty() ? nullptr : _dataFolder.c_str(),
                                   espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) {
    _openError = "the speech library found no voice data" + (_dataFolder.empty() ? std::string() : " in " + _dataFolder);
    return _openError;
  }
  _sampleRate = rate;
  lib->SetSynthCallback(&Collect);
  return {};
}

EspeakSynthesizer::Outcome EspeakSynthesizer::Synthesize(const std::string& text, const std::string& language,
                                                         std::vector<float>& samples) {
  samples.clear();
  if (std::string why = Open(); !why.empty()) return {Fault::Engine, why};
  std::string unused;
  const EspeakLibrary* lib = Espeak(unused);
  if (_voice != language) {
    if (lib->SetVoiceByName(language.c_str()) != EE_OK) {
      _voice.clear();
      return {Fault::Language, "no voice for the language '" + language + "'"};
    }
    _voice = language;
    // A new voice starts from the library's defaults: the rate is set again.
    lib->SetParameter(espeakRATE, kWordsPerMinute, 0);
  }
  const espeak_ERROR result =
      lib->Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &samples);
  if (result != EE_OK) {
    samples.clear();
    return {Fault::Phrase,
            "the speech library could not say \"" + text + "\" (error " + std::to_string(static_cast<int>(result)) + ")"};
  }
  if (samples.empty()) return {Fault::Phrase, "the speech library made no sound for \"" + text + "\""};
  TrimSilence(samples, _sampleRate);
  Normalise(samples);
  return {};
}

}  // namespace platform::sdl
