#pragma once
// Helpers shared by the main menu's behaviour tests.

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/graphic.h"
#include "platform/log.h"
#include "platform/node.h"
#include "testing/game_harness.h"

namespace menu_test {

// A harness booted to the main menu and one frame further, so the menu has loaded the settings.
inline void BootToMenu(GameHarness& game) {
  game.Boot();
  game.RunFrames(1);
}

inline platform::Node& Node(GameHarness& game, const char* name) {
  platform::Node* node = game.Find(name);
  if (node == nullptr) throw std::runtime_error(std::string("no node named ") + name);
  return *node;
}

// The text shown by the first label of that node (on it or below it).
inline std::string LabelOf(GameHarness& game, const char* name) {
  platform::Text* text = Node(game, name).GetComponentInChildren<platform::Text>(true);
  return text ? text->GetText() : std::string("<no label>");
}

// The cues played as one-shots, in order, from position `from` of the audio log.
inline std::vector<platform::AudioEvent> OneShots(const GameHarness& game, size_t from = 0) {
  std::vector<platform::AudioEvent> out;
  const auto& log = game.AudioLog();
  for (size_t i = from; i < log.size(); ++i)
    if (log[i].action == platform::AudioEvent::Action::PlayOneShot) out.push_back(log[i]);
  return out;
}

inline int CountLines(const GameHarness& game, const std::string& text, platform::LogLevel level) {
  int n = 0;
  for (const auto& line : game.LogLines())
    if (line.level == level && line.text == text) ++n;
  return n;
}

inline int CountLinesContaining(const GameHarness& game, const std::string& part, platform::LogLevel level) {
  int n = 0;
  for (const auto& line : game.LogLines())
    if (line.level == level && line.text.find(part) != std::string::npos) ++n;
  return n;
}

}  // namespace menu_test
