#pragma once
// The headless voice: every phrase said (its text and language) goes into the recording audio's
// log, and a phrase cut off by the next one or by Stop leaves a StopSpeaking line, so that tests
// assert on what the child hears. A phrase is taken to last as long as a voice would take to say
// it (see Duration), by the world's clock.

#include <string>
#include <utility>
#include <vector>

#include "platform/headless/recording_audio.h"
#include "platform/speech.h"

namespace platform {

class RecordingSpeech final : public SpeechOutput {
 public:
  explicit RecordingSpeech(RecordingAudio& log) : _log(log) {}
  void Prepare(const std::string& text, const std::string& language) override;
  void Say(const std::string& text, const std::string& language) override;
  void Stop() override;
  bool IsSpeaking() const override;
  // Seconds a phrase is taken to last: a short pause and about seventy milliseconds a letter, near
  // what the desktop voice takes at the game's speaking rate.
  static double Duration(const std::string& text);
  // Every phrase prepared so far, in order (text, language).
  const std::vector<std::pair<std::string, std::string>>& Prepared() const { return _prepared; }

 private:
  void CutOff();
  void Record(AudioEvent::Action action, const std::string& text, const std::string& language);
  RecordingAudio& _log;
  std::string _text;
  std::string _language;
  double _endsAt = -1.0;
  std::vector<std::pair<std::string, std::string>> _prepared;
};

}  // namespace platform
