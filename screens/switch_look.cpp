#include "screens/switch_look.h"

#include <algorithm>

namespace game {

namespace {
// The fill is fully seen once the knob has gone this far (a fraction of its way).
constexpr float kFadeInBy = 0.3f;
}  // namespace

void SwitchLook::Awake() {
  if (platform::Slider* s = slider.Get(); s && !_subscribed) {
    _subscribed = true;
    platform::Ref<SwitchLook> self(this);
    s->ValueChanged.Subscribe(platform::ListenerKey::Of(this), [self](float) {
      if (SwitchLook* look = self.Get()) look->Show();
    });
  }
  Show();
}

void SwitchLook::OnDestroy() {
  if (platform::Slider* s = slider.Get(); s && _subscribed) s->ValueChanged.Unsubscribe(platform::ListenerKey::Of(this));
}

void SwitchLook::Show() {
  platform::Slider* s = slider.Get();
  platform::Image* image = fill.Get();
  if (!s || !image) return;
  const float v = s->Value();
  if (v == _shown) return;
  _shown = v;
  platform::Node& node = image->GetNode();
  const platform::Node* track = node.Parent();
  const float height = track ? track->RectSize().y : 0.0f;
  // A stadium whose right end is round about the knob's centre: from the left end to the knob.
  node.SetSizeDelta({height + v * knobTravel, 0.0f});
  const float t = std::clamp(v / kFadeInBy, 0.0f, 1.0f);
  image->SetColor(image->GetColor().WithAlpha(t * t * (3.0f - 2.0f * t)));
}

}  // namespace game
