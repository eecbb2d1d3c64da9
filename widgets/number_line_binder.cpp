#include "widgets/number_line_binder.h"

#include "platform/world.h"
#include "widgets/number_line_controller.h"

namespace game {

using platform::Ref;

namespace {

platform::ListenerKey BinderKey(const NumberLineBinder* binder) {
  return platform::ListenerKey::OfMember(binder, &NumberLineBinder::Controller_Scrolled);
}

}  // namespace

void NumberLineBinder::Start() {
  Ref<NumberLineBinder> self(this);
  for (size_t i = 0; i < _numberLines.size(); ++i) {
    NumberLineController* line = _numberLines[i].Get();
    if (!line) {
      GetWorld().GetLog().Warning("NumberLineBinder: entry " + std::to_string(i) + " refers to no line");
      continue;
    }
    line->Scrolled.Subscribe(BinderKey(this), [self](NumberLineController& owner, float delta) {
      if (self) self->Controller_Scrolled(owner, delta);
    });
  }
}

void NumberLineBinder::OnDestroy() {
  for (const Ref<NumberLineController>& line : _numberLines)
    if (line) line->Scrolled.Unsubscribe(BinderKey(this));
}

void NumberLineBinder::Controller_Scrolled(NumberLineController& owner, float delta) {
  // A follower's own echo comes back into this handler while the walk runs; the configured list
  // is never written by code, so walking it by index needs no copy (and a scrolling line
  // allocates nothing a frame).
  for (size_t i = 0; i < _numberLines.size(); ++i) {
    NumberLineController* line = _numberLines[i].Get();
    if (line && line != &owner) line->ScrollTo(delta);
  }
}

}  // namespace game
