#pragma once
// Seedable random numbers.

#include <cstdint>
#include <random>

namespace platform {

class Random {
 public:
  explicit Random(uint32_t seed = 1) : _engine(seed) {}
  void Seed(uint32_t seed) { _engine.seed(seed); }
  // Uniform integer in [min, max); min when max <= min.
  int Range(int min, int max);
  // Uniform float in [min, max], both ends included.
  float Range(float min, float max);
  // Uniform float in [0, 1].
  float Value();

 private:
  std::mt19937 _engine;
};

}  // namespace platform
