#pragma once
// ShopButtonMetadata: one picture button of the icon panel — which picture it stands for and
// whether it shows "Choose" or "Selected".

#include "platform/component.h"
#include "platform/node.h"
#include "platform/ref.h"

namespace game {

// The counting pictures, with their stored selected icon index.
enum class IconKind { Star = 0, Banana = 1, Flower = 2, Football = 3, Apple = 4 };

enum class ShopButtonState { Available, Selected };

class ShopButtonMetadata : public platform::Component {
 public:
  // Configured on the screen; both label nodes are optional.
  IconKind _iconKind = IconKind::Star;
  platform::Ref<platform::Node> _availableText;
  platform::Ref<platform::Node> _selectedText;

  // The state last set.
  ShopButtonState State() const { return _state; }
  // Shows the label node of the new state and hides the other one.
  void SetState(ShopButtonState state);
  // The same, written as a set of State.
  void State(ShopButtonState state) { SetState(state); }

 private:
  ShopButtonState _state = ShopButtonState::Available;
};

}  // namespace game
