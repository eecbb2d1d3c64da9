#pragma once
// Turns a phrase into mono samples with libespeak-ng, in the voice of the phrase's language, at a
// calm speaking rate for young listeners. The library keeps one state per process and is not
// reentrant: one synthesizer, used from one thread (the speech output's worker).

#include <string>
#include <vector>

namespace platform::sdl {

class EspeakSynthesizer {
 public:
  // `dataFolder`: the folder that holds an espeak-ng-data folder; empty for the library's own voice
  // data where it is installed (as also when the folder given is missing).
  explicit EspeakSynthesizer(std::string dataFolder = {}) : _dataFolder(std::move(dataFolder)) {}
  ~EspeakSynthesizer();
  EspeakSynthesizer(const EspeakSynthesizer&) = delete;
  EspeakSynthesizer& operator=(const EspeakSynthesizer&) = delete;

  // Opens the library and its voice data on first use; "" on success, else why not (for good).
  std::string Open();
  // What went wrong with a phrase: nothing, the library as a whole (nothing will ever be said), the
  // phrase's language (no voice data for it; the others go on), or this phrase alone.
  enum class Fault { None, Engine, Language, Phrase };
  struct Outcome {
    Fault fault = Fault::None;
    std::string why;  // one line, "" when made
  };
  // Synthesises `text` in `language` ("tr", "en") into `samples` (-1..1 at SampleRate(), the
  // loudest peak brought near 0.8).
  Outcome Synthesize(const std::string& text, const std::string& language, std::vector<float>& samples);
  int SampleRate() const { return _sampleRate; }
  // The speaking rate in words a minute (the library's own is 175).
  static constexpr int kWordsPerMinute = 150;

 private:
  std::string _dataFolder;
  bool _tried = false;
  std::string _openError;
  int _sampleRate = 0;
  std::string _voice;  // the language whose voice is set
};

}  // namespace platform::sdl
