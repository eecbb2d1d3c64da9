#pragma once
// Engine internal: owns every running tween and advances them in step 5 of the frame.
//
// The tweens are kept in creation order and each one's state lives in the tween alone. The walk
// handles a running tween whose time is not used up in its own loop (the common curves inline,
// one virtual call to apply the value); anything else (a delay, a loop, the end, a killed tween)
// goes through Tween::Step.

#include <memory>
#include <vector>

#include "platform/tween.h"

namespace platform {

class TweenEngine {
 public:
  explicit TweenEngine(World& world);
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;
  // Takes ownership of a new tween; it first advances in the frame after `frame`.
  Tween& Add(std::unique_ptr<Tween> tween);
  // Moves a tween into a sequence: it stops running on its own; the sequence owns it now.
  std::unique_ptr<Tween> Adopt(Tween& tween);
  // Advances every running tween created before this frame, in creation order, then drops the
  // finished and killed ones and those whose target node is gone.
  void Advance(float scaledDelta, float unscaledDelta, long long frame);
  int RunningCount() const;
  // Seconds of real time until a tween next moves: 0 while one runs, the shortest delay left of
  // those waiting on theirs, kNothingDue without any. `timeScale` turns scaled time into real.
  double SecondsUntilDue(float timeScale) const;

 private:
  // Moves the tweens made since the last walk into the list (never during a walk: the walk's
  // indices must hold).
  void JoinPending();
  // Drops the finished, killed, adopted and orphaned tweens.
  void Compact();

  [[maybe_unused]] World& _world;  // the world whose frames drive these tweens
  std::vector<std::unique_ptr<Tween>> _tweens;   // creation order; empty where one was adopted
  std::vector<std::unique_ptr<Tween>> _pending;  // made since the last walk began
  std::vector<std::unique_ptr<Tween>> _dying;    // reused: tweens dropped by a compaction
  bool _needsCompact = false;
};

}  // namespace platform
