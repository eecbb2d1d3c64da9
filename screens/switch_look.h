#pragma once
// SwitchLook: how a settings switch shows its slider's value. The green fill runs from the
// switch's left end to just past the knob and fades in as the knob leaves the left end, so that an
// "off" switch shows no green at all; the fill's picture reaches a little past the grey track's on
// every side, so that an "on" switch shows no grey rim at its ends.

#include "platform/component.h"
#include "platform/graphic.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace game {

class SwitchLook final : public platform::Component {
 public:
  // --- set on the screen ---
  platform::Ref<platform::Slider> slider;  // its value: 0 off, 1 on
  platform::Ref<platform::Image> fill;     // anchored to the track's left end, stretched over its height
  float knobTravel = 0.0f;                 // how far the knob's centre moves from off to on

  // Shows the slider's value now.
  void Show();

 protected:
  // Follows every change of the value at once, in the frame the knob moves.
  void Awake() override;
  void OnDestroy() override;

 private:
  float _shown = -1.0f;
  bool _subscribed = false;
};

}  // namespace game
