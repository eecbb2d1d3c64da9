#include "presentation/panel.h"

#include "presentation/audio_controller.h"

namespace game {

void Panel::Show() {
  GetNode().SetActive(true);
  if (slideIn) slideIn();
}

void Panel::Hide() {
  AudioController::Play(ZorvikAudio::ButtonPress, 0.0f);
  GetNode().SetActive(false);
  PanelClosed.Raise();
}

}  // namespace game
