#include "presentation/panel.h"

#include "platform/world.h"
#include "presentation/audio_controller.h"

namespace game {

void Panel::Show() {
  GetNode().SetActive(true);
  if (slideIn) slideIn();
}

void Panel::Hide() {
  AudioController::Play(ZorvikAudio::ButtonPress, 0.0f);
  GetNode().SetActive(false);
  // The menu under the panel shows again where the close control was.
  GetWorld().HoldOffPresses();
  PanelClosed.Raise();
}

}  // namespace game
