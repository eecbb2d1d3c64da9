#pragma once
// What the voice tests share: an exercise screen opened through the real game (the repeated-group
// tests' screen, which serves every exercise), and ways to read what the child heard.

#include <string>
#include <vector>

#include "platform/audio.h"
#include "testing/game_harness.h"
#include "tests/behaviour/groups/groups_harness.h"

namespace voice_test {

using groups_test::Screen;

// Every tutorial seen: the screens open with their first instruction and no hand.
inline GameHarness::Options Options(const std::string& culture = "en-US", const std::string& rhythm = "skip") {
  GameHarness::Options o;
  o.culture = culture;
  o.rhythm = rhythm;
  o.stored = {{"addTutorial", 1}, {"subTutorial", 1}, {"compTutorial", 1}};
  return o;
}

// The voice's lines of the audio log (Speak and StopSpeaking), in order.
inline std::vector<platform::AudioEvent> VoiceLines(const GameHarness& h) {
  std::vector<platform::AudioEvent> lines;
  for (const platform::AudioEvent& e : h.AudioLog())
    if (e.action == platform::AudioEvent::Action::Speak || e.action == platform::AudioEvent::Action::StopSpeaking)
      lines.push_back(e);
  return lines;
}

// Whether any phrase was cut off by Stop or by the next phrase.
inline bool AnyCutOff(const GameHarness& h, const std::string& text = "") {
  for (const platform::AudioEvent& e : VoiceLines(h))
    if (e.action == platform::AudioEvent::Action::StopSpeaking && (text.empty() || e.text == text)) return true;
  return false;
}

}  // namespace voice_test
