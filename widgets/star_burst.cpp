/*
 * Place computes the whole picture from the elapsed time alone, so no star carries state from
 * frame to frame. Burst stores the origin, restarts the clock and creates the stars; Update then
 * advances the clock and calls Place until the time is up.
 */
#include "widgets/star_burst.h"

#include <cmath>

#include "platform/easing.h"
#include "platform/world.h"

namespace game {

using platform::Node;
using platform::Vec2;

namespace {
constexpr float kTwoPi = 6.28318530718f;
// Seconds in which a star grows to its full size, and the share of the burst over which it fades.
constexpr float kGrow = 0.25f;
constexpr float kFadeShare = 0.45f;
}  // namespace

Vec2 StarBurst::Origin() const {
  // Refreshes the stored origin on each call, so the last known middle remains once the answer is
  // gone.
  if (_answer) _origin = _answer->LocalToWorld(_answer->LocalRect().Center());
  return _origin;
}

void StarBurst::Burst(Node* answer, Vec2 fallback) {
  _answer = answer;
  _origin = fallback;
  _elapsed = 0.0f;
  for (auto& star : _stars)
    if (star) star->Destroy();
  _stars.clear();
  if (!_starTemplate) return;
  for (int i = 0; i < _count; ++i) _stars.emplace_back(platform::Instantiate(_starTemplate, GetNode()));
  Place(0.0f);
}

void StarBurst::Place(float elapsed) {
  const Vec2 origin = Origin();
  // A duration of zero counts as finished, which avoids dividing by it.
  const float t = _duration > 0.0f ? std::min(elapsed / _duration, 1.0f) : 1.0f;
  const float travel = platform::Evaluate(platform::Ease::OutCubic, t);
  const float grow = std::min(elapsed / kGrow, 1.0f);
  // With a share of 0.45, stars stay opaque until t = 0.55; at t = 0.775 the alpha is 0.225 / 0.45
  // = 0.5.
  const float fade = t < 1.0f - kFadeShare ? 1.0f : (1.0f - t) / kFadeShare;
  // Positions are set in world units, so the distance is converted by the node's scale.
  const float pixelsPerUnit = GetNode().WorldScale().x > 0.0f ? GetNode().WorldScale().x : 1.0f;
  for (size_t i = 0; i < _stars.size(); ++i) {
    Node* star = _stars[i].Get();
    if (!star) continue;
    // An even ring; every other star flies a little less far, so the burst has depth.
    const float angle = kTwoPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(_stars.size());
    const float reach = _distance * pixelsPerUnit * ((i % 2) ? 0.72f : 1.0f);
    star->SetWorldPosition(origin + Vec2{std::cos(angle), std::sin(angle)} * (reach * travel));
    const float size = (0.35f + 0.65f * platform::Evaluate(platform::Ease::OutBack, grow)) * ((i % 2) ? 0.8f : 1.0f);
    star->SetLocalScale(size);
    star->SetRotation(((i % 2) ? -200.0f : 200.0f) * t);
    if (auto* image = star->GetComponent<platform::Graphic>()) image->SetColor(image->GetColor().WithAlpha(fade));
  }
}

void StarBurst::Update() {
  _elapsed += GetWorld().DeltaTime();
  if (_elapsed >= _duration) {
    GetNode().Destroy();
    return;
  }
  Place(_elapsed);
}

}  // namespace game
