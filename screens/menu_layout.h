#pragma once
// MenuLayout: keeps the main menu's cards and title clear of the owl and the corner buttons on
// every window shape — from 4:3 tablets to 20:9 phones — by placing and, if need be, shrinking them.

#include "platform/component.h"
#include "platform/math.h"
#include "platform/node.h"
#include "platform/ref.h"

namespace game {

class MenuLayout : public platform::Component {
 public:
  // Configured on the main menu.
  platform::Ref<platform::Node> cards;  // the grid of exercise cards
  platform::Ref<platform::Node> title;
  float leftReserve = 460.0f;     // the owl's column
  float rightMargin = 30.0f;
  float cornerReserve = 380.0f;   // the settings and picture buttons, at the top right
  float titleLeftReserve = 200.0f;  // the exit button, at the top left
  float titleVisibleWidth = 900.0f;

  // Places the cards and the title for the canvas's current size.
  void Arrange();

 protected:
  void Start() override { Arrange(); }
  void Update() override;

 private:
  platform::Vec2 _arrangedFor{-1.0f, -1.0f};
};

}  // namespace game
