/*
 * Maps normalised time to eased progress, and evaluates curves given as keys. Evaluate chooses a
 * formula by its Ease; in-out shapes mostly hand their "in" half to InOut, and bounce and elastic
 * have helpers of their own. These functions keep no state, so a result depends on the arguments
 * alone. AnimationCurve depends on its keys being sorted by time: MoveKey and AddKey insert where
 * the order holds, and Evaluate finds its segment by binary search. The constructor takes keys as
 * they come, so its caller must pass them sorted.
 */
#include "platform/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Four arcs of one parabola, each shifted to its own centre and raised to its own low point, meet
// at height 1. The second, for example, is centred at 1.5 / d with its low point at 0.75, and at t
// = 2 / d it gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The quarter-period shift `s` puts a crest of the wave at t = 1, where the formula gives 1. At t
// = 0 it would leave about -0.0005, so the ends are returned exactly.
float InElastic(float t, float period) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float s = period / 4.0f;
  const float u = t - 1.0f;
  return -(std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / period));
}

float OutElastic(float t, float period) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float s = period / 4.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period) + 1.0f;
}

// In-out curves built from an "in" curve: the first half runs it, the second half mirrors it.
template <class F>
float InOut(F in, float t) {
  // `in` must give 1 at 1 for the halves to meet at 0.5. With x * x, t = 0.25 gives 0.125 and t =
  // 0.75 gives 1 - 0.125 = 0.875.
  if (t < 0.5f) return 0.5f * in(2.0f * t);
  return 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

}  // namespace

// Does not clamp t: Linear and the power curves carry on beyond [0, 1].
float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return EaseInQuad(t);
    case Ease::OutQuad: return EaseOutQuad(t);
    case Ease::InOutQuad: return InOut([](float x) { return x * x; }, t);
    case Ease::InCubic: return EaseInCubic(t);
    case Ease::OutCubic: return EaseOutCubic(t);
    case Ease::InOutCubic: return InOut([](float x) { return x * x * x; }, t);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      const float u = t - 1.0f;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: return InOut([](float x) { return x * x * x * x; }, t);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = t - 1.0f;
      return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: return InOut([](float x) { return x * x * x * x * x; }, t);
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    // Without the check, t = 0 would give 2^-10, about 0.001, and the motion would start with a
    // small jump.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return InOut([](float x) { return std::pow(2.0f, 10.0f * (x - 1.0f)); }, t);
    // The max keeps a t beyond 1 from taking the root of a negative number, which would be NaN.
    case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
    case Ease::OutCirc: {
      const float u = t - 1.0f;
      return std::sqrt(std::max(0.0f, 1.0f - u * u));
    }
    case Ease::InOutCirc:
      return InOut([](float x) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x)); }, t);
    case Ease::InElastic: return InElastic(t, kElasticPeriod);
    case Ease::OutElastic: return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      // The in-out form stretches the period by half so each half keeps the same number of swings.
      return InOut([](float x) { return InElastic(x, kElasticPeriod * 1.5f); }, t);
    case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case Ease::InOutBack: {
      // InOut halves the height, so the constant is raised to about 2.595: the "in" curve then
      // dips to about -0.2, which halves to -0.1, as deep as InBack.
      constexpr float s = kBack * 1.525f;
      return InOut([](float x) { return x * x * ((s + 1.0f) * x - s); }, t);
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut([](float x) { return 1.0f - OutBounce(1.0f - x); }, t);
  }
  return t;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Coinciding times give a flat step rather than an infinite slope.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  // These two checks also keep the search off both ends, so a time strictly between the first and
  // last keys has a key on either side.
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // First key strictly after `time`; the segment is [i - 1, i].
  auto it = std::upper_bound(_keys.begin(), _keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  // An infinite slope marks a step: the value holds until the next key.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time while `s` runs from 0 to 1, hence the factor `dt`. From
  // (0, 0) to (2, 4) with flat tangents, time 0.5 gives s = 0.25, h01 = 0.15625 and the value
  // 0.625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// The index may change: with keys at 0, 1 and 2, moving key 0 to time 1.5 returns 1. A bad index
// returns -1 and leaves the curve as it was.
int AnimationCurve::MoveKey(int index, Keyframe key) {
  if (index < 0 || index >= Length()) return -1;
  _keys.erase(_keys.begin() + index);
  auto it = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  it = _keys.insert(it, key);
  return static_cast<int>(it - _keys.begin());
}

// A key at a time already present goes after the existing one and does not replace it; between the
// curve's ends this makes a jump, with the later key's value at that time.
void AnimationCurve::AddKey(Keyframe key) {
  auto it = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  _keys.insert(it, key);
}

}  // namespace platform
