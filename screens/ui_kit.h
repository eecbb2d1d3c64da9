#pragma once
// Small builders for screen code: rectangles, pictures, labels and buttons laid out in
// reference units (1920 × 1080).

#include <string>
#include <string_view>

#include "platform/graphic.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace game::ui {

using platform::Vec2;

// Where a rectangle sits in its parent: anchors (both at `anchor` unless stretched), pivot,
// anchored position and size.
struct Place {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{};
  Vec2 size{100, 100};

  static Place At(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    return {anchor, anchor, pivot, position, size};
  }
  // Stretched over the parent with insets (left, bottom, right, top).
  static Place Fill(float left = 0, float bottom = 0, float right = 0, float top = 0) {
    Place p;
    p.anchorMin = {0, 0};
    p.anchorMax = {1, 1};
    p.position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    p.size = {-(left + right), -(bottom + top)};
    return p;
  }
};

// A screen's root: a Canvas that fits the reference layout to the window.
platform::Node& MakeCanvasRoot(platform::World& world, std::string name);
platform::Node& MakeRect(platform::Node& parent, std::string name, const Place& place);
// A picture (by sprite name; empty for a plain colour block).
platform::Image& MakeImage(platform::Node& parent, std::string name, const Place& place,
                           std::string_view sprite, platform::Color color = platform::Color::White());
platform::Text& MakeLabel(platform::Node& parent, std::string name, const Place& place, std::string text,
                          float fontSize, platform::Color color,
                          platform::TextAlign align = platform::TextAlign::MiddleCenter);
// A button with a picture; `label` (may be empty) is drawn centred on it.
platform::Button& MakeButton(platform::Node& parent, std::string name, const Place& place,
                             std::string_view sprite, std::string label = {}, float fontSize = 44.0f,
                             platform::Color labelColor = platform::Color::White());

}  // namespace game::ui
