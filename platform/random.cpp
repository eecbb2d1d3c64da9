#include "platform/random.h"

namespace platform {

// Ranges are mapped from the raw 32-bit output by hand (not through the standard distributions),
// so one seed gives the same numbers with every standard library the game is built with.

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  const uint64_t pick = (static_cast<uint64_t>(_engine()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

float Random::Range(float min, float max) {
  const double t = static_cast<double>(_engine()) / 4294967295.0;  // 0..1, both ends included
  const double v = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t;
  float result = static_cast<float>(v);
  // Rounding to float must not step outside the bounds (lower bound tested first).
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  if (result < lo) result = lo;
  if (result > hi) result = hi;
  return result;
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace platform
