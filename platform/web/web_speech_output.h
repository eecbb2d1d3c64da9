#pragma once
// The browser's voice: each phrase handed to the browser's speech synthesis (speechSynthesis),
// spoken by the first of its voices that speaks the phrase's language (speech_library.js). A new
// phrase cancels the one being said. A browser with no speech synthesis, or with no voice for a
// language, leaves the game silent (in that language) after one warning in the log. Built only
// for the browser.

#include <set>
#include <string>

#include "platform/speech.h"

namespace platform {
class Log;
}

namespace platform::web {

class WebSpeechOutput final : public SpeechOutput {
 public:
  WebSpeechOutput();
  WebSpeechOutput(const WebSpeechOutput&) = delete;
  WebSpeechOutput& operator=(const WebSpeechOutput&) = delete;

  // Where the warnings go (may be null).
  void SetLog(Log* log) { _log = log; }

  // The browser synthesises as it speaks: there is nothing to make ahead.
  void Prepare(const std::string&, const std::string&) override {}
  void Say(const std::string& text, const std::string& language) override;
  void Stop() override;
  // While the browser speaks or has the phrase waiting (also for its list of voices).
  bool IsSpeaking() const override;
  // Says in the log which languages were found to have no voice.
  void Update() override;

 private:
  void Warn(const std::string& key, const std::string& line);

  bool _available = false;
  Log* _log = nullptr;
  std::set<std::string> _warned;
};

}  // namespace platform::web
