/*
 * Simulates a voice on the recording audio's clock: Say stores the phrase with its end time, and
 * IsSpeaking compares that time with the clock.
 */
#include "platform/headless/recording_speech.h"

namespace platform {

double RecordingSpeech::Duration(const std::string& text) {
  int letters = 0;
  // UTF-8: only the first byte of a character counts ("ü" is one letter).
  for (unsigned char c : text) letters += (c & 0xC0) != 0x80 ? 1 : 0;
  // Four letters give 0.25 + 4 * 0.07 = 0.53 seconds; spaces and punctuation count as letters too.
  return 0.25 + 0.07 * letters;
}

void RecordingSpeech::Prepare(const std::string& text, const std::string& language) {
  _prepared.emplace_back(text, language);
}

void RecordingSpeech::Record(AudioEvent::Action action, const std::string& text, const std::string& language) {
  AudioEvent line;
  line.action = action;
  line.source = "Voice";
  line.time = _log.Now();
  line.text = text;
  line.language = language;
  _log.Record(std::move(line));
}

void RecordingSpeech::CutOff() {
  if (!IsSpeaking()) return;
  Record(AudioEvent::Action::StopSpeaking, _text, _language);
  _endsAt = -1.0;
}

void RecordingSpeech::Say(const std::string& text, const std::string& language) {
  // Must come before the fields below are overwritten, since the StopSpeaking line quotes the old
  // phrase.
  CutOff();
  Record(AudioEvent::Action::Speak, text, language);
  _text = text;
  _language = language;
  _endsAt = _log.Now() + Duration(text);
}

void RecordingSpeech::Stop() { CutOff(); }

bool RecordingSpeech::IsSpeaking() const { return _endsAt >= 0.0 && _log.Now() < _endsAt; }

}  // namespace platform
