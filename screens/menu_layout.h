#pragma once
// MenuLayout: keeps the main menu's cards and title clear of the owl, the corner buttons with
// their labels and the quit control on every window shape — from 4:3 tablets to 21:9 phones — by
// placing and, if need be, shrinking them.
// PanelFit: keeps a panel's box on screen and below the corner buttons and their labels, shrinking
// it on short windows.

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
  platform::Ref<platform::Node> quit;   // the quit control at the bottom right
  float leftReserve = 460.0f;     // the owl's column
  float rightMargin = 30.0f;
  float topReserve = 250.0f;      // the title and the corner buttons with their labels
  float bottomMargin = 30.0f;
  float quitReserve = 230.0f;     // the quit control and its ring, from the bottom right corner
  float cornerReserve = 380.0f;   // the settings and picture buttons, at the top right
  float titleLeftReserve = 200.0f;  // the top left corner
  float titleVisibleWidth = 900.0f;

  // Places the cards and the title for the canvas's current size.
  void Arrange();

 protected:
  void Start() override { Arrange(); }
  void Update() override;

 private:
  void ArrangeCards(platform::Node& grid, platform::Vec2 size);
  platform::Vec2 _arrangedFor{-1.0f, -1.0f};
};

class PanelFit : public platform::Component {
 public:
  float topReserve = 250.0f;   // the corner buttons and their labels
  float bottomMargin = 24.0f;
  float sideMargin = 24.0f;

  // Places the box for the canvas's current size.
  void Fit();

 protected:
  void Awake() override { Fit(); }
  void Update() override;

 private:
  platform::Vec2 _fittedFor{-1.0f, -1.0f};
};

}  // namespace game
