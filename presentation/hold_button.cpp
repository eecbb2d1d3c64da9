/*
 * Pointer events only start or end the hold; Update moves _progress each frame, up while held and
 * down otherwise, and repaints the ring. Once a hold completes, _fired stays set, so later presses
 * are ignored and the ring stays full.
 */
#include "presentation/hold_button.h"

#include <algorithm>

#include "platform/world.h"

namespace game {

namespace {
constexpr platform::Color kHeldTint{0.85f, 0.85f, 0.85f, 1.0f};
// How far a finger may wander off the button before the hold counts as let go, in its own units.
constexpr float kSlack = 30.0f;
}  // namespace

void HoldButton::OnPointerDown(platform::PointerEventData& e) {
  if (_fired) return;
  _holding = true;
  _byKey = e.byKey;
  if (platform::Graphic* g = targetGraphic.Get()) g->SetTint(kHeldTint);
}

void HoldButton::OnPointerUp(platform::PointerEventData& e) {
  if (e.byKey != _byKey) return;  // a key let go while a finger holds (or the other way round)
  Release();
}

void HoldButton::Release() {
  _holding = false;
  if (platform::Graphic* g = targetGraphic.Get()) g->SetTint(platform::Color::White());
}

void HoldButton::Update() {
  // Unscaled, so a hold still fills while game time is stopped.
  const float dt = GetWorld().UnscaledDeltaTime();
  if (_holding && !_byKey) {
    const platform::InputState& input = GetWorld().Input();
    platform::Rect area = GetNode().LocalRect();
    area = {area.x - kSlack, area.y - kSlack, area.width + 2 * kSlack, area.height + 2 * kSlack};
    if (!input.PrimaryPointerHeld() || !area.Contains(GetNode().WorldToLocal(input.PointerPosition()))) Release();
  }
  if (_holding) {
    // With holdSeconds at 1, a 0.25 s frame adds 0.25; a duration of zero or less fills the ring
    // in one frame.
    _progress = std::min(1.0f, _progress + (holdSeconds > 0.0f ? dt / holdSeconds : 1.0f));
    if (_progress >= 1.0f && !_fired) {
      // State and ring are settled before onHeld runs, so the callback sees a finished hold.
      _fired = true;
      Release();
      ShowRing();
      if (onHeld) onHeld();
      return;
    }
  } else if (!_fired) {
    _progress = std::max(0.0f, _progress - (drainSeconds > 0.0f ? dt / drainSeconds : 1.0f));
  }
  ShowRing();
}

void HoldButton::ShowRing() {
  const bool seen = _holding || _progress > 0.0f;
  if (platform::Graphic* track = ringTrack.Get()) track->SetColor(track->GetColor().WithAlpha(seen ? 0.55f : 0.0f));
  const float lit = _progress * static_cast<float>(ringDots.size());
  for (size_t i = 0; i < ringDots.size(); ++i) {
    platform::Graphic* dot = ringDots[i].Get();
    if (!dot) continue;
    // With 12 dots and _progress 0.3, lit is 3.6: dots 0 to 2 are full, dot 3 is at 0.6, the rest
    // dark.
    const float a = std::clamp(lit - static_cast<float>(i), 0.0f, 1.0f);
    dot->SetColor(ringColor.WithAlpha(a));
  }
}

}  // namespace game
