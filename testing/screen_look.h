#pragma once
// What the tests of the screens' look share: an exercise screen opened through the real game on a
// window of a given shape and language (and font), and measures of what the child sees, in window
// pixels; Unit() turns them into reference units.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/graphic.h"
#include "platform/node.h"
#include "testing/game_harness.h"
#include "widgets/drag_button.h"
#include "widgets/number_stack_controls.h"

namespace look_test {

using platform::Rect;
using platform::Vec2;

inline std::map<std::string, int> AllTutorialsSeen() {
  return {{"addTutorial", 1}, {"subTutorial", 1}, {"compTutorial", 1},
          {"multTutorial", 1}, {"divTutorial", 1}, {"rythmTutorial", 1}};
}

struct Shape {
  const char* name;
  Vec2 pixels;
};
inline constexpr Shape kShapes[] = {{"Tablet4x3", {1600, 1200}}, {"Hd16x9", {1920, 1080}}, {"Wide21x9", {2520, 1080}}};

// A screen: its name and, for "Rythmical", which counting it carries.
struct ScreenCase {
  const char* screen;
  const char* rhythm = "skip";
};
inline constexpr ScreenCase kScreens[] = {{"Addition_2"},  {"Addition_3"},         {"Subtraction"},
                                          {"Comparison"},  {"Multiplication"},     {"Division"},
                                          {"Rythmical"},   {"Rythmical", "range"}, {"Rythmical", "remainder"}};

// The game on `screen`, every piece slid in.
inline std::unique_ptr<GameHarness> Open(const ScreenCase& screen, Vec2 pixels = {1920, 1080},
                                         const char* culture = "en-US",
                                         std::map<std::string, int> stored = AllTutorialsSeen(),
                                         platform::FontSource* font = nullptr) {
  GameHarness::Options options;
  options.font = font;
  options.screenSize = pixels;
  options.culture = culture;
  options.rhythm = screen.rhythm;
  options.stored = std::move(stored);
  auto game = std::make_unique<GameHarness>(options);
  game->Boot();
  game->OpenScreen(screen.screen);
  game->RunSeconds(1.5f);
  return game;
}

inline float Unit(GameHarness& game) { return game.World().CanvasScale(); }  // pixels per reference unit

// The box of the glyphs a label draws, in window pixels (empty for an empty label).
inline Rect InkOf(const platform::Text& text) {
  const platform::Node& node = text.GetNode();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& v : text.Geometry()) {
    const Vec2 p = node.LocalToWorld(v.position);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  if (x1 < x0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

inline bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.XMax() <= outer.XMax() + slack &&
         inner.YMax() <= outer.YMax() + slack;
}

inline Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

// The tiles standing in the stack's slots, in slot order.
inline std::vector<game::DragButton*> StackTiles(GameHarness& game) {
  std::vector<game::DragButton*> tiles;
  if (auto* stack = game.FindComponent<game::NumberStackControls>())
    for (const auto& slot : stack->_numbers)
      if (slot) tiles.push_back(slot.Get());
  return tiles;
}

}  // namespace look_test
