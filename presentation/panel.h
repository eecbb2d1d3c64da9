#pragma once
// Panel: a box of controls the main menu opens over itself. It slides in when shown, plays the
// button cue and goes away when hidden, and tells its owner that it closed.

#include <functional>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace game {

class Panel : public platform::Component {
 public:
  // Raised each time the panel hides.
  platform::Event<> PanelClosed;

  // Configured on the screen: the call that slides the panel's box in (the Slide of the box's
  // SlideIn, which belongs to the widgets, above this library), and its close control (bound to
  // Hide).
  std::function<void()> slideIn;
  platform::Ref<platform::Button> exitButton;

  // Activates the panel's node and slides its box in (its buttons wait for the slide to end).
  void Show();
  // Plays the button cue, deactivates the panel's node and raises PanelClosed.
  void Hide();
};

}  // namespace game
