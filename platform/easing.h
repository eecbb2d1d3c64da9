#pragma once
// Easing curves: pure float(float) functions of normalised time, and keyed Hermite curves.

#include <vector>

namespace platform {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// The eased value of t in [0, 1] (0 at 0 and 1 at 1; elastic and back overshoot between).
float Evaluate(Ease ease, float t);

// The commonest curves, inline so that the tween engine can evaluate them in its loop; Evaluate
// uses these same functions, so both give the same values to the bit.
inline float EaseInQuad(float t) { return t * t; }
inline float EaseOutQuad(float t) { return t * (2.0f - t); }
inline float EaseInCubic(float t) { return t * t * t; }
inline float EaseOutCubic(float t) {
  const float u = t - 1.0f;
  return u * u * u + 1.0f;
}

// A keyed curve evaluated by cubic Hermite interpolation between neighbouring keys, with each
// key's in and out slopes. Outside the keys it holds the first or last value.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {}
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  float Evaluate(float time) const;
  const std::vector<Keyframe>& Keys() const { return _keys; }
  int Length() const { return static_cast<int>(_keys.size()); }
  // Replaces key `index` (keys keep their order by time) and returns its index.
  int MoveKey(int index, Keyframe key);
  void AddKey(Keyframe key);

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace platform
