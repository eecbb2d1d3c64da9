#pragma once
// Engine internal: owns every running tween and advances them in step 5 of the frame.

#include <memory>
#include <vector>

#include "platform/tween.h"

namespace platform {

class TweenEngine {
 public:
  explicit TweenEngine(World& world) : _world(world) {}
  // Takes ownership of a new tween; it first advances in the frame after `frame`.
  Tween& Add(std::unique_ptr<Tween> tween);
  // Moves a tween into a sequence: it stops running on its own; the sequence owns it now.
  std::unique_ptr<Tween> Adopt(Tween& tween);
  // Advances every running tween created before this frame, in creation order, then drops the
  // finished and killed ones and those whose target node is gone.
  void Advance(float scaledDelta, float unscaledDelta, long long frame);
  int RunningCount() const;

 private:
  [[maybe_unused]] World& _world;  // the world whose frames drive these tweens
  std::vector<std::unique_ptr<Tween>> _tweens;
  std::vector<std::unique_ptr<Tween>> _added;  // made during Advance: appended after the walk
  bool _advancing = false;
};

}  // namespace platform
