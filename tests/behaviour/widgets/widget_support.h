#pragma once
// Support for the widget tests: the real game booted headless, then a small screen built by the
// test from the real templates, so that every widget is exercised as the screens use it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/format.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "screens/templates/templates.h"
#include "screens/theme.h"
#include "screens/ui_kit.h"
#include "testing/game_harness.h"
#include "widgets/drag_button.h"
#include "widgets/number.h"
#include "widgets/number_line_binder.h"
#include "widgets/number_line_controller.h"
#include "widgets/number_stack_controls.h"
#include "widgets/number_utils.h"
#include "widgets/rt_utils.h"
#include "widgets/slide_in.h"
#include "widgets/tutorial_hand.h"

namespace widgets_test {

using game::DragButton;
using game::Number;
using game::NumberLineController;
using game::NumberStackControls;
using game::NumberUtils;
using game::SlideIn;
using game::TutorialHand;
using platform::Node;
using platform::Vec2;
namespace ui = game::ui;
namespace templates = game::templates;

inline constexpr float kFrame = 1.0f / 60.0f;

// The game booted to its main menu, then the screen "WidgetTest" opened with what `build` makes
// under its canvas root.
class Scene {
 public:
  using Builder = std::function<void(Node& root)>;
  explicit Scene(Builder build) {
    harness.Boot();
    harness.World().Screens().Register("WidgetTest", [build](platform::World& world) {
      Node& root = ui::MakeCanvasRoot(world, "WidgetTest");
      build(root);
    });
    harness.OpenScreen("WidgetTest");
  }

  platform::World& World() { return harness.World(); }
  platform::Log& Log() { return harness.World().GetLog(); }

  // How many log lines read exactly `text` (from line `from` on).
  int LogCount(const std::string& text, size_t from = 0) {
    int n = 0;
    const auto& lines = harness.LogLines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].text == text) ++n;
    return n;
  }
  // Lines starting with `prefix`, from line `from` on.
  std::vector<std::string> LogStartingWith(const std::string& prefix, size_t from = 0) {
    std::vector<std::string> out;
    const auto& lines = harness.LogLines();
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].text.rfind(prefix, 0) == 0) out.push_back(lines[i].text);
    return out;
  }
  int WarningCount() {
    int n = 0;
    for (const auto& line : harness.LogLines())
      if (line.level == platform::LogLevel::Warning) ++n;
    return n;
  }
  // The one-shot cues played from audio entry `from` on, by clip name.
  std::vector<std::string> CuesSince(size_t from) {
    std::vector<std::string> out;
    const auto& events = harness.AudioLog();
    for (size_t i = from; i < events.size(); ++i)
      if (events[i].action == platform::AudioEvent::Action::PlayOneShot ||
          events[i].action == platform::AudioEvent::Action::Play)
        if (!events[i].clip.empty() && events[i].clip != "TolvenarixTheme") out.push_back(events[i].clip);
    return out;
  }

  GameHarness harness;
};

// Indexes of the cells whose background and numeral are at full alpha.
inline std::vector<int> FullCells(const NumberLineController& line) {
  std::vector<int> out;
  for (int i = 0; i < line.NumberCount(); ++i) {
    const Number* n = line.Numbers()[static_cast<size_t>(i)].Get();
    if (n && n->_bgImage->GetColor().a > 0.999f && n->_text->GetColor().a > 0.999f) out.push_back(i);
  }
  return out;
}

// Indexes of the cells at the faded alpha 0.3 whose button does not react.
inline std::vector<int> FadedCells(const NumberLineController& line) {
  std::vector<int> out;
  for (int i = 0; i < line.NumberCount(); ++i) {
    const Number* n = line.Numbers()[static_cast<size_t>(i)].Get();
    if (n && std::fabs(n->_bgImage->GetColor().a - 0.3f) < 1e-4f && std::fabs(n->_text->GetColor().a - 0.3f) < 1e-4f &&
        !n->_button->Interactable())
      out.push_back(i);
  }
  return out;
}

inline std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

// A tile made from the real template under `parent`, initialised as a screen does.
inline DragButton& MakeTile(Node& parent, int number, Vec2 anchoredPosition = {}) {
  Node& node = platform::Instantiate(templates::Tile(number), parent);
  node.SetAnchoredPosition(anchoredPosition);
  DragButton& tile = *node.GetComponent<DragButton>();
  tile.Initialize(false);
  return tile;
}

// The world rectangle of a node.
inline platform::Rect WorldRectOf(const Node& node) { return node.WorldRect(); }

}  // namespace widgets_test
