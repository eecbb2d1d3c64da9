#include "widgets/slide_in.h"

#include "platform/world.h"

namespace game {

using platform::Ref;
using platform::Vec2;

void SlideIn::Awake() {
  _rect = GetNode();
  std::vector<platform::Button*> buttons;
  GetNode().GetComponentsInChildren<platform::Button>(buttons, false);
  for (platform::Button* button : buttons) _buttons.emplace_back(button);
}

void SlideIn::Start() {
  if (playAtStart) {
    Slide();
  } else if (hideAtStart && !Sliding()) {
    // A slide asked for before the first frame (a panel shown at once) is not undone here.
    Hide();
  }
}

void SlideIn::Hide() {
  if (!_rect) return;
  if (Sliding()) {
    // Stop the slide so that it cannot carry the rectangle back over the hidden place.
    _slideTween->Kill(false);
    _rect->SetAnchoredPosition(_slideTarget);
  } else if (_hidden) {
    // Already displaced: a second Hide would push it one offset further each time.
    return;
  }
  _hidden = true;
  _rect->SetAnchoredPosition(_rect->AnchoredPosition() + offset);
}

void SlideIn::Slide() {
  if (!_rect) return;
  for (const Ref<platform::Button>& button : _buttons)
    if (button) button->SetInteractable(false);
  Vec2 target;
  if (Sliding()) {
    // A new slide restarts towards the same rest place, so repeated slides never drift.
    _slideTween->Kill(false);
    target = _slideTarget;
    _rect->SetAnchoredPosition(target + offset);
  } else if (_hidden) {
    target = _rect->AnchoredPosition() - offset;
    _hidden = false;
  } else {
    target = _rect->AnchoredPosition();
    _rect->SetAnchoredPosition(target + offset);
  }
  _slideTarget = target;
  Ref<SlideIn> self(this);
  platform::Tween& tween = platform::TweenAnchoredPosition(*_rect, target, duration, true);
  tween.SetEase(easing).SetDelay(delay).OnComplete([self] {
    if (!self) return;
    for (const Ref<platform::Button>& button : self->_buttons)
      if (button) button->SetInteractable(true);
    self->_slideInCompleted = true;
    self->SlideComplete.Raise();
  });
  _slideTween = &tween;
}

}  // namespace game
