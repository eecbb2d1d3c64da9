#pragma once
// SlideIn: slides its rectangle into place from rest + offset; its buttons are unusable while the
// slide runs. It can start hidden (displaced) or slide in by itself on its first frame.
//
// A Slide of a hidden rectangle ends at its rest place and clears the hidden state; a Slide while
// another still runs restarts towards the same rest place, so repeated slides never drift.

#include <vector>

#include "platform/component.h"
#include "platform/easing.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace game {

class SlideIn final : public platform::Component {
 public:
  // Raised when a slide ends.
  platform::Event<> SlideComplete;

  // --- set on the screen ---
  platform::Vec2 offset{};                          // rest → displaced, in anchored units
  float delay = 0.0f;                               // wait before the slide moves
  float duration = 0.5f;                            // length of the slide
  bool playAtStart = false;                         // slide in on the first frame
  bool hideAtStart = false;                         // start displaced (when not playAtStart)
  platform::Ease easing = platform::Ease::OutQuad;  // curve of the slide

  // Slides the rectangle to its rest place (jumping out by offset first unless it is hidden).
  void Slide();
  // Displaces the rectangle by offset at once.
  void Hide();
  // True once a slide has completed; never false again.
  bool IsSlideComplete() const { return _slideInCompleted; }

  bool HiddenState() const { return _hidden; }
  bool Sliding() const { return _slideTween && _slideTween->IsActive(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::vector<platform::Ref<platform::Button>> _buttons;
  bool _hidden = false;
  bool _slideInCompleted = false;
  platform::Ref<platform::Node> _rect;
  platform::Ref<platform::Tween> _slideTween;
  platform::Vec2 _slideTarget{};
};

}  // namespace game
